#include "command/ImageBuild.h"

#include "core/PromptService.h"
#include "image/TemplateFile.h"
#include "image/ZoneImage.h"
#include "link/FormFeedback.h"
#include "link/ProgrammerLink.h"
#include "variants/TxProgramTable.h"

namespace tx {

std::optional<TxImage> buildImage(const TxProgramInfo& program, const TemplateSource& templateSource,
                                  const ImageComposer& compose, BuildServices& services) {
  const std::optional<TransmitterTemplate> tpl = loadTemplate(program, templateSource);
  if (!tpl) {
    services.feedback.setStatusColour(StatusColour::Red);
    services.feedback.setStatusText(QStringLiteral("Ошибка!!!"));
    services.feedback.repaint();
    services.prompt.error(templateMismatchText(program));
    return std::nullopt;
  }
  services.link.detachKeyReading();
  ComposeResult result = compose(*tpl);
  switch (result.error) {
    case ComposeError::None:
      return result.image;
    case ComposeError::BlockSize:
      services.prompt.error(templateSizeText(program));
      return std::nullopt;
    case ComposeError::BadKey:
      services.prompt.error(QStringLiteral("Ошибка в коде ключа"));
      services.link.StartKeyReading();
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<TxImage> buildZoneImage(const TxProgramInfo& program, const ZoneVariant& variant,
                                      const TemplateSource& templateSource, const ZoneParameters& params,
                                      const TxEventList& events, BuildServices& services) {
  return buildImage(
      program, templateSource,
      [&](const TransmitterTemplate& tpl) { return composeZoneImage(tpl, variant, params, events); }, services);
}

std::optional<TxImage> buildZoneImage(const TxProgramInfo& program, const ZoneVariant& variant,
                                      const QString& templateFile, const ZoneParameters& params,
                                      const TxEventList& events, BuildServices& services) {
  return buildZoneImage(program, variant, TemplateSource{templateFile, false}, params, events, services);
}

}  // namespace tx
