/*
 * Runs the single path from a program's template to an image. It loads and checks the template,
 * hands it to the caller's composer, and turns each compose error into a refusal carrying the stop
 * and its message.
 */
#include "ImageBuild.h"

#include "TxProgramTable.h"

namespace tx {

// Only stops raised after loadTemplate succeeded count as read; CheckFailed, TemplateMismatch and
// SettingsFailed give false.
bool templateWasRead(ImageStop stop) { return stop == ImageStop::BlockSize || stop == ImageStop::BadKey; }

ImageOutcome buildImage(const TxProgramInfo& program, const TemplateSource& templateSource,
                        const ImageComposer& compose) {
  const std::optional<TransmitterTemplate> tpl = loadTemplate(program, templateSource);
  if (!tpl) return ImageRefusal{ImageStop::TemplateMismatch, templateMismatchText(program)};
  ComposeResult result = compose(*tpl);
  switch (result.error) {
    case ComposeError::None:
      return std::move(result.image);
    case ComposeError::BlockSize:
      return ImageRefusal{ImageStop::BlockSize, templateSizeText(program)};
    case ComposeError::BadKey:
      return ImageRefusal{ImageStop::BadKey, QStringLiteral("Ошибка в коде ключа")};
  }
  // Reached only for an error value outside the listed cases; it is reported as a block-size
  // refusal.
  return ImageRefusal{ImageStop::BlockSize, templateSizeText(program)};
}

}  // namespace tx
