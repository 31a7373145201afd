#pragma once
// The road of "Запись" and "В файл" without a window: the checks of the
// program's model (the first failure's message ends it), the object's
// settings saved, the image built with the messages of each stop; then,
// before an image from a generated placeholder goes to a chip or a file,
// the user's say. The window only adds the save dialog and the write.
#include "command/ImageBuild.h"
#include "image/TxImage.h"

#include <optional>

namespace suite {
class PromptService;
}

namespace tx {

class TxProgramModel;
struct SettingsPlace;
struct TemplateSource;
struct TxProgramInfo;

// The image, or nothing after a stop whose message has been shown. A
// settings file that cannot be read or saved throws SettingsError.
std::optional<TxImage> imageForWrite(TxProgramModel& model, const SettingsPlace& settings,
                                     const TemplateSource& templateSource, BuildServices& services);

enum class ImageUse { Chip, File };

// True for an image from a real template. For one built from a generated
// placeholder, the confirmation "Файл … — заготовка, …" with the
// consequence of the use, No being the default: one Enter must not put a
// non-working program anywhere.
bool placeholderAccepted(suite::PromptService& prompt, const TxProgramInfo& program, const TxImage& image,
                         ImageUse use);

}  // namespace tx
