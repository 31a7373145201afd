#include "command/ImageCommand.h"

#include "events/TxEventList.h"
#include "image/ImageFile.h"
#include "image/TemplateSource.h"
#include "image/ZoneImage.h"
#include "settings/SettingsError.h"
#include "settings/TSimpleIniFile.h"
#include "variants/TxProgramTable.h"
#include "zoneform/ZoneChecks.h"
#include "zoneform/ZoneFormProfile.h"
#include "zoneform/ZoneRestore.h"

#include <QTextStream>

namespace tx {
namespace {

QString usage(const char* program) {
  return QStringLiteral("Запуск без окна: %1 --image ОБЪЕКТ -o ФАЙЛ.tsk").arg(QLatin1String(program));
}

// "--name value" or "--name=value"; true when arguments[i] is that option.
bool takeValue(const QStringList& arguments, qsizetype& i, std::initializer_list<const char*> names, QString* value,
               bool* missing) {
  const QString& a = arguments[i];
  for (const char* name : names) {
    const QLatin1String n(name);
    if (a == n) {
      if (i + 1 >= arguments.size()) {
        *missing = true;
        return true;
      }
      *value = arguments[++i];
      return true;
    }
    if (a.startsWith(n + QLatin1Char('='))) {
      *value = a.mid(n.size() + 1);
      return true;
    }
  }
  return false;
}

}  // namespace

ImageCommandOptions parseImageCommand(const QStringList& arguments) {
  ImageCommandOptions options;
  QString object;
  bool objectMissing = false, outputMissing = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (takeValue(arguments, i, {"--image"}, &object, &objectMissing))
      options.requested = true;
    else if (!takeValue(arguments, i, {"-o", "--output"}, &options.output, &outputMissing) &&
             arguments[i] == QLatin1String("--simulate"))
      options.simulate = true;
  }
  if (!options.requested) return options;
  bool ok = false;
  options.objectNumber = object.toInt(&ok);
  if (objectMissing || !ok || options.objectNumber < 1001 || options.objectNumber > 32000)
    options.error = QStringLiteral("Номер объекта после --image должен быть от 1001 до 32000");
  else if (outputMissing || options.output.isEmpty())
    options.error = QStringLiteral("Укажите файл образа: -o ФАЙЛ.tsk");
  return options;
}

int runZoneImageCommand(const ZoneFormProfile& profile, const ImageCommandOptions& options,
                        const ImageCommandPlaces& places, QTextStream& errors) {
  const TxProgramInfo& program = *profile.program;
  const auto refuse = [&](const QString& message) {
    errors << message << Qt::endl;
    return ImageRefused;
  };
  if (!options.error.isEmpty()) {
    errors << options.error << Qt::endl << usage(program.id) << Qt::endl;
    return ImageUsageError;
  }

  // The values "Восст." loads on a form that has just started.
  ZoneParameters params = profile.defaults();
  params.objectNumber = options.objectNumber;
  try {
    const TSimpleIniFile ini(places.settingsFile, places.settingsFallback);
    // Read only: the command leaves "ComPort" and everything else as it is.
    const QString common = QStringLiteral("Common");
    if (program.readsMinVody) params.minVody = ini.ReadByte(common, QStringLiteral("МинВоды"), 0) != 0;
    restoreZoneForm(ini, profile, params);
  } catch (const SettingsError& e) {
    return refuse(e.message());
  }

  if (const std::optional<QString> failed = zoneWriteCheck(params, profile.zones)) return refuse(*failed);

  const TemplateSource source =
      templateSourceFor(program, places.workingDir, places.programDir, options.simulate);
  const std::optional<TransmitterTemplate> tpl = loadTemplate(program, source);
  if (!tpl) return refuse(templateMismatchText(program));
  const ComposeResult result =
      composeZoneImage(*tpl, *profile.variant, params, TxEventList::forKind(program.eventList));
  switch (result.error) {
    case ComposeError::None: break;
    case ComposeError::BlockSize: return refuse(templateSizeText(program));
    case ComposeError::BadKey: return refuse(QStringLiteral("Ошибка в коде ключа"));
  }
  QString error;
  if (!saveImageFile(options.output, result.image, &error)) return refuse(error);
  return ImageWritten;
}

}  // namespace tx
