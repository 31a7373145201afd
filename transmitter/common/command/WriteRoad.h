#pragma once
// The road of "Запись" and "В файл" without a window: the checks of the
// program's model (the first failure's message ends it), the object's
// settings saved, then the image or the reason there is none; and, before
// an image from a generated placeholder goes to a chip or a file, the
// user's say.
#include "ImageBuild.h"
#include "TxImage.h"

namespace suite {
class PromptService;
}

namespace tx {

class TxProgramModel;
struct SettingsPlace;
struct TemplateSource;
struct TxProgramInfo;

// A settings file that cannot be read or saved stops it (SettingsFailed).
// Where another program writes the settings file (SettingsPlace::readOnly)
// the object is not saved and the image is built all the same.
ImageOutcome imageForWrite(TxProgramModel& model, const SettingsPlace& settings, const TemplateSource& templateSource);

enum class ImageUse { Chip, File };

// True for an image from a real template. For one built from a generated
// placeholder, the confirmation "Файл … — заготовка, …" with the
// consequence of the use, No being the default: one Enter must not put a
// non-working program anywhere.
bool placeholderAccepted(suite::PromptService& prompt, const TxProgramInfo& program, const TxImage& image,
                         ImageUse use);

}  // namespace tx
