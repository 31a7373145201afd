#include "command/WriteRoad.h"

#include "core/PromptService.h"
#include "model/TxProgramModel.h"
#include "settings/SettingsLocation.h"
#include "settings/TSimpleIniFile.h"
#include "variants/TxProgramTable.h"

namespace tx {

std::optional<TxImage> imageForWrite(TxProgramModel& model, const SettingsPlace& settings,
                                     const TemplateSource& templateSource, BuildServices& services) {
  if (const std::optional<QString> failed = model.writeCheck()) {
    services.prompt.error(*failed);
    return std::nullopt;
  }
  runSettingsTask(settings.path, settings.readFallback, [&](TSimpleIniFile& ini) { model.saveObject(ini); });
  return buildImage(
      model.program(), templateSource, [&](const TransmitterTemplate& tpl) { return model.compose(tpl); }, services);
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
