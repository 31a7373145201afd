#include "WriteRoad.h"

#include "core/PromptService.h"
#include "TxProgramModel.h"
#include "SettingsLocation.h"
#include "TSimpleIniFile.h"
#include "TxProgramTable.h"

namespace tx {

ImageOutcome imageForWrite(TxProgramModel& model, const SettingsPlace& settings, const TemplateSource& templateSource) {
  if (const std::optional<QString> failed = model.writeCheck()) return ImageRefusal{ImageStop::CheckFailed, *failed};
  if (const suite::Result<void> saved =
          runSettingsTask(settings, [&](TSimpleIniFile& ini) { model.saveObject(ini); });
      !saved)
    return ImageRefusal{ImageStop::SettingsFailed, saved.message()};
  return buildImage(model.program(), templateSource,
                    [&](const TransmitterTemplate& tpl) { return model.compose(tpl); });
}

bool placeholderAccepted(suite::PromptService& prompt, const TxProgramInfo& program, const TxImage& image,
                         ImageUse use) {
  if (!image.fromPlaceholder()) return true;
  const QString consequence =
      use == ImageUse::Chip
          ? QStringLiteral("записанный с ней передатчик работать не будет. Всё равно записать?")
          : QStringLiteral("программа в файле работать не будет. Всё равно сохранить?");
  const QString question = QStringLiteral("Файл %1 — заготовка, а не программа передатчика: %2")
                               .arg(QLatin1String(program.templateFile), consequence);
  return prompt.show(suite::MessageType::Confirmation, question,
                     suite::Yes | suite::No | suite::defaultIs(suite::No)) == suite::Yes;
}

}  // namespace tx
