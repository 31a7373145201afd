/*
 * Parses the windowless --image command line and carries it out for one object or a range. Each
 * image comes from a freshly made program model that reads the settings file as the window does,
 * passes the write check and is composed through buildImage. Output paths are compared, after
 * resolution, with the template and settings files so that neither is overwritten. A single image
 * is saved directly. A range is built completely in memory and then written as a set, so a refusal
 * at any object writes nothing. Messages go to the error stream, and the result is an exit code.
 */
#include "ImageCommand.h"

#include "ImageBuild.h"
#include "ImageFile.h"
#include "TemplateSource.h"
#include "ProgramModels.h"
#include "TxProgramModel.h"
#include "CommonSettings.h"
#include "TSimpleIniFile.h"
#include "TransmitterSection.h"
#include "TxProgramTable.h"
#include "TxSeries.h"
#include "core/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <memory>
#include <optional>

namespace tx {
namespace {

// Bounds for --start-code, used only by the parse check below.
constexpr int kMinStartCode = 1;
constexpr int kMaxStartCode = 7;

QString usage(const char* program) {
  return QStringLiteral("Запуск без окна: %1 --image ОБЪЕКТ -o ФАЙЛ.tsk [--start-code 1-7] [--defaults]\n"
                        "               или %1 --image ПЕРВЫЙ..ПОСЛЕДНИЙ -o ПАПКА/ [--start-code 1-7] [--defaults]")
      .arg(QLatin1String(program));
}

// The file a path names once links and "."/".." are resolved; for a file
// that does not exist yet, its folder resolved and its name. Empty when the
// folder does not exist either.
QString resolvedPath(const QString& path, int linksLeft = 8) {
  const QFileInfo info(path);
  // canonicalFilePath follows links and removes "." and ".." for a path that exists.
  if (info.exists()) return info.canonicalFilePath();
  // A link to a file that is not there yet: a write creates its target.
  if (info.isSymLink() && linksLeft > 0) return resolvedPath(info.symLinkTarget(), linksLeft - 1);
  const QString folder = info.absoluteDir().canonicalPath();
  // Empty when the folder is missing as well.
  return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
}

// The message when the output is one of the program's own files.
std::optional<QString> ownFileRefusal(const QString& output, const QString& templateFile,
                                      const ImageCommandPlaces& places) {
  const QString target = resolvedPath(output);
  // A path that cannot be resolved cannot coincide with an existing own file, so it is not refused
  // here.
  if (target.isEmpty()) return std::nullopt;
  // An empty own path, such as an absent fallback settings file, never matches.
  const auto is = [&](const QString& own) { return !own.isEmpty() && resolvedPath(own) == target; };
  const QString shown = QDir::toNativeSeparators(target);
  if (is(templateFile)) return QStringLiteral("Образ не записывается поверх шаблона программы: %1").arg(shown);
  if (is(places.settingsFile) || is(places.settingsFallback))
    return QStringLiteral("Образ не записывается поверх файла настроек программы: %1").arg(shown);
  return std::nullopt;
}

// "--name value" or "--name=value"; true when arguments[i] is that option.
bool takeValue(const QStringList& arguments, qsizetype& i, std::initializer_list<const char*> names, QString* value,
               bool* missing) {
  const QString& a = arguments[i];
  for (const char* name : names) {
    const QLatin1String n(name);
    if (a == n) {
      // A bare option as the last argument sets missing but still counts as matched, so the caller
      // records the option as given.
      if (i + 1 >= arguments.size()) {
        *missing = true;
        return true;
      }
      *value = arguments[++i];
      return true;
    }
    // Example: "--start-code=5" yields "5", while "--start-code5" matches neither form.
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
  QString object, startCode;
  bool objectMissing = false, outputMissing = false, startCodeMissing = false, startCodeGiven = false;
  // Index 0 is skipped. A repeated option keeps its last value.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (takeValue(arguments, i, {"--image"}, &object, &objectMissing))
      options.requested = true;
    else if (takeValue(arguments, i, {"--start-code"}, &startCode, &startCodeMissing))
      startCodeGiven = true;
    else if (arguments[i] == QLatin1String("--simulate"))
      options.simulate = true;
    else if (arguments[i] == QLatin1String("--defaults"))
      options.defaults = true;
    else
      takeValue(arguments, i, {"-o", "--output"}, &options.output, &outputMissing);
  }
  // Without --image, the options are returned unchecked and error stays empty.
  if (!options.requested) return options;
  // File or folder is decided by the text alone, so "1005..1005" still expects a folder.
  options.range = object.contains(QLatin1String(".."));
  const std::variant<ObjectRange, QString> objects =
      objectMissing ? std::variant<ObjectRange, QString>(QString()) : parseObjectRange(object);
  if (const ObjectRange* range = std::get_if<ObjectRange>(&objects)) {
    options.objectNumber = range->first;
    options.lastObject = range->last;
  }
  bool startCodeOk = true;
  // Text that is not a number clears startCodeOk; toInt returns 0 then, which also fails the lower
  // bound.
  if (startCodeGiven) options.startCode = startCode.toInt(&startCodeOk);
  // Only the first failure is reported, checked in the order object, output, start code.
  if (objectMissing)
    options.error = QStringLiteral("Номер объекта после --image должен быть от %1 до %2")
                        .arg(kFirstObjectNumber)
                        .arg(kLastObjectNumber);
  else if (const QString* refused = std::get_if<QString>(&objects))
    options.error = *refused;
  else if (outputMissing || options.output.isEmpty())
    options.error = options.range ? QStringLiteral("Укажите папку для образов: -o ПАПКА/")
                                  : QStringLiteral("Укажите файл образа: -o ФАЙЛ.tsk");
  else if (startCodeMissing || !startCodeOk || options.startCode < kMinStartCode || options.startCode > kMaxStartCode)
    options.error =
        QStringLiteral("Код запуска после --start-code должен быть от %1 до %2").arg(kMinStartCode).arg(kMaxStartCode);
  return options;
}

namespace {

// The image of one object as its window would build it: a form that has just
// started, "Восст." for the object (unless --defaults), the start code of the
// command line, the checks of "Запись". Else the message of the refusal.
std::variant<TxImage, QString> objectImage(const TxProgramInfo& program, const ImageCommandOptions& options,
                                           const ImageCommandPlaces& places, const TemplateSource& source,
                                           int objectNumber) {
  // A new model for each object, so no values of one object carry into the next in a range.
  const std::unique_ptr<TxProgramModel> model = makeProgramModel(program);
  std::optional<QString> notSaved;
  const suite::Result<void> restored =
      readSettingsTask(places.settingsFile, places.settingsFallback, [&](const TSimpleIniFile& ini) {
        // "Восст." of an object that was never saved fills the form with
        // defaults; a script asking for that object's image means the saved one.
        const QString section = transmitterSection(objectNumber);
        if (!options.defaults && !ini.SectionExists(section)) {
          notSaved = QStringLiteral("Объект %1 не сохранён: в файле настроек %2 нет раздела [%3]. "
                                    "Образ из начальных значений формы строится с --defaults")
                         .arg(objectNumber)
                         .arg(QDir::toNativeSeparators(places.settingsFile), section);
          return;
        }
        // Read only: the command leaves "ComPort" and everything else as it is.
        CommonSettings common;
        // The common section is read only for programs that use it; the others get a default
        // CommonSettings.
        if (program.readsMinVody)
          common.minVody = ini.ReadByte(QStringLiteral("Common"), QStringLiteral("МинВоды"), 0) != 0;
        model->commonSettingsRead(common);
        // Set before restoreObject, which reads the section of the model's current own number. The
        // start code comes from the command line because the settings file does not hold it.
        model->setObjectNumber(objectNumber);
        model->setStartCode(options.startCode);
        // With --defaults, only the object number and the start code differ from a fresh form.
        if (!options.defaults) model->restoreObject(ini);
      });
  if (!restored) return restored.message();
  if (notSaved) return *notSaved;

  // Runs after the settings are in place, so it checks the values the image will actually be made
  // from.
  if (const std::optional<QString> failed = model->writeCheck()) return *failed;

  ImageOutcome outcome =
      buildImage(program, source, [&](const TransmitterTemplate& tpl) { return model->compose(tpl); });
  if (const ImageRefusal* refusal = std::get_if<ImageRefusal>(&outcome)) return refusal->message;
  return std::get<TxImage>(std::move(outcome));
}

QString writtenLine(int objectNumber, int startCode, const QString& path) {
  return QStringLiteral("Объект %1, код запуска %2: образ записан в %3")
      .arg(objectNumber)
      .arg(startCode)
      .arg(QDir::toNativeSeparators(path));
}

}  // namespace

int runImageCommand(const TxProgramInfo& program, const ImageCommandOptions& options,
                    const ImageCommandPlaces& places, QTextStream& output, QTextStream& errors) {
  const auto refuse = [&](const QString& message) {
    errors << message << Qt::endl;
    return ImageRefused;
  };
  // A malformed command line gets its reason and the usage text, exit 2, before any file is
  // touched.
  if (!options.error.isEmpty()) {
    errors << options.error << Qt::endl << usage(program.id) << Qt::endl;
    return ImageUsageError;
  }
  const TemplateSource source =
      templateSourceFor(program, places.workingDir, places.programDir, options.simulate);

  if (!options.range) {
    // Checked before anything is built, so an output naming the template or a settings file is
    // refused at once.
    if (const std::optional<QString> own = ownFileRefusal(options.output, source.path, places)) return refuse(*own);
    std::variant<TxImage, QString> image = objectImage(program, options, places, source, options.objectNumber);
    if (const QString* refused = std::get_if<QString>(&image)) return refuse(*refused);
    if (const suite::Result<void> saved = saveImageFile(options.output, std::get<TxImage>(image)); !saved)
      return refuse(saved.message());
    output << writtenLine(options.objectNumber, options.startCode, options.output) << Qt::endl;
    return ImageWritten;
  }

  // A range: every image is built first; the files are written only when
  // all of them could be, and then all together.
  const QFileInfo folder(options.output);
  // The folder must already exist; the command does not create it.
  if (!folder.isDir())
    return refuse(QStringLiteral("Папка для образов не найдена: %1").arg(QDir::toNativeSeparators(options.output)));
  const QString range = QStringLiteral("%1..%2").arg(options.objectNumber).arg(options.lastObject);
  const auto refuseObject = [&](int objectNumber, const QString& reason) {
    return refuse(QStringLiteral("Образы объектов %1 не записаны: объект %2 — %3").arg(range).arg(objectNumber).arg(reason));
  };
  std::vector<suite::FileContent> files;
  for (int objectNumber = options.objectNumber; objectNumber <= options.lastObject; ++objectNumber) {
    // cleanPath removes doubled separators and "." parts from the joined name before it is
    // compared and printed.
    const QString path =
        QDir::cleanPath(defaultImageFileName(options.output, program.imageFilePrefix, objectNumber));
    if (const std::optional<QString> own = ownFileRefusal(path, source.path, places))
      return refuseObject(objectNumber, *own);
    std::variant<TxImage, QString> image = objectImage(program, options, places, source, objectNumber);
    if (const QString* refused = std::get_if<QString>(&image)) return refuseObject(objectNumber, *refused);
    // Only the bytes are kept here; nothing reaches the disk until every object of the range has
    // been built.
    files.push_back({path, imageFileBytes(std::get<TxImage>(image))});
  }
  if (const suite::WriteResult written = suite::writeFilesAtomically(files); !written)
    return refuse(QStringLiteral("Образы объектов %1 не записаны: %2").arg(range, written.message()));
  for (int objectNumber = options.objectNumber; objectNumber <= options.lastObject; ++objectNumber)
    output << writtenLine(objectNumber, options.startCode,
                          files[std::size_t(objectNumber - options.objectNumber)].path)
           << Qt::endl;
  return ImageWritten;
}

}  // namespace tx
