#pragma once
// Building a transmitter's image for "Запись" or "В файл", with the messages
// and side effects of each stop: a bad template shows "Ошибка!!!" in red and
// the version message; a block that does not end at the template's end gives
// the size message; a bad key gives "Ошибка в коде ключа" and starts key
// reading again. Key reading is detached once the template has been read.
#include "image/ComposeResult.h"
#include "variants/TemplateSource.h"

#include <QString>

#include <functional>
#include <optional>

namespace suite {
class PromptService;
}

namespace tx {

class FormFeedback;
class ProgrammerLink;
class TxEventList;
struct TxProgramInfo;
struct ZoneParameters;
struct ZoneVariant;

struct BuildServices {
  suite::PromptService& prompt;
  FormFeedback& feedback;
  ProgrammerLink& link;
};

// Lays a program's values over its checked template.
using ImageComposer = std::function<ComposeResult(const TransmitterTemplate&)>;

// The finished image (L = length()), or nothing after a stop whose message
// has been shown.
std::optional<TxImage> buildImage(const TxProgramInfo& program, const TemplateSource& templateSource,
                                  const ImageComposer& compose, BuildServices& services);

// The same for a zone-input transmitter's values.
std::optional<TxImage> buildZoneImage(const TxProgramInfo& program, const ZoneVariant& variant,
                                      const TemplateSource& templateSource, const ZoneParameters& params,
                                      const TxEventList& events, BuildServices& services);
// The same with the template file named directly.
std::optional<TxImage> buildZoneImage(const TxProgramInfo& program, const ZoneVariant& variant,
                                      const QString& templateFile, const ZoneParameters& params,
                                      const TxEventList& events, BuildServices& services);

}  // namespace tx
