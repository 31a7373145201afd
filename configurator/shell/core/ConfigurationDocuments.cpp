#include "ConfigurationDocuments.h"

#include "ConfigurationOpening.h"
#include "InsDevices.h"
#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quellor {

ConfigurationDocuments::ConfigurationDocuments(TDeviceCatalogue& catalogue, DocumentDialogs& dialogs,
                                               ParameterHost& parameters, suite::PromptService& prompt)
    : catalogue_(catalogue), dialogs_(dialogs), parameters_(parameters), prompt_(prompt) {}

std::int32_t ConfigurationDocuments::IsOpened() const {
  std::int32_t found = -1;
  for (int i = 0; i < catalogue_.count(); ++i)
    if (catalogue_.at(i)->IsOpen) found = i;
  return found;
}

std::int32_t ConfigurationDocuments::CreateNewF() {
  const std::optional<int> index = dialogs_.chooseModel();
  if (!index) return 0;
  if (IsOpened() >= 0 && devClose() == -1) return -1;
  return devOpen(OpenMode::New, *index) == -1 ? -1 : 0;
}

std::int32_t ConfigurationDocuments::devOpen(OpenMode mode, std::int32_t index) {
  if (index == -1) return -1;
  QString fileName;
  if (mode == OpenMode::Open) {
    const std::optional<QString> chosen = dialogs_.chooseFileToOpen();
    if (!chosen) return -1;
    fileName = *chosen;
    if (devClose() == -1) return -1;
  }
  if (devClose() == -1) return -1;

  // A file of no known model is abandoned without a word; one that cannot
  // be read at all (too large, a device, no rights) says why.
  const ParameterLoader load = [this](int at, TDevices& device) { return parameters_.loadParameters(at, device); };
  const OpenedDevice opened = mode == OpenMode::Open ? openConfigurationFile(catalogue_, fileName, load)
                                                     : openNewConfiguration(catalogue_, index, load);
  switch (opened.outcome) {
    case OpenedDevice::Outcome::Opened: break;
    case OpenedDevice::Outcome::Unreadable:
      prompt_.error(QStringLiteral("Не удалось прочитать файл %1: %2").arg(fileName, opened.reason));
      return -2;
    case OpenedDevice::Outcome::UnknownModel: return -2;
    case OpenedDevice::Outcome::NoSuchModel: return -1;
    case OpenedDevice::Outcome::MapMismatch: prompt_.error(opened.reason); return -5;
    case OpenedDevice::Outcome::Damaged:
      prompt_.error(QStringLiteral("Файл ") + opened.device->FileName + QStringLiteral(" поврежден.") + u'\r' +
                    QStringLiteral("Загрузка невозможна."));
      return -5;
  }
  TDevices* device = opened.device;
  setCaption(captionOf(*device));
  return 0;
}

std::int32_t ConfigurationDocuments::devSave(unsigned mode, std::int32_t index) {
  TDevices* device = catalogue_.at(index);
  if (!device) return 1;
  if (device->FileName == kDefaultFileName) mode |= NameFlag;
  if (!(mode & (SaveFlag | NameFlag))) return 1;
  if (mode & NameFlag) {
    const std::optional<QString> chosen = dialogs_.chooseFileToSave();
    if (!chosen) return -1;
    const std::int32_t replace = OnlyFileName(*chosen);
    if (replace < 0) return replace;
    device->FileName = *chosen;
  }
  if (const suite::Result<void> saved = device->saveConfigurationFile(); !saved) {
    prompt_.error(saved.message());
    return kNotWritten;
  }
  device->Modified = false;
  setCaption(captionOf(*device));
  return 1;
}

QString backupFileName(const QString& path) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString base = dot >= 0 ? name.left(dot) : name;
  return info.dir().filePath(base + QStringLiteral(".BAK"));
}

std::int32_t ConfigurationDocuments::OnlyFileName(const QString& path) {
  if (!QFileInfo::exists(path)) return 2;
  // A device, FIFO or folder is never moved aside to make room for a
  // configuration.
  if (!QFileInfo(path).isFile()) {
    prompt_.error(configurationWriteMessage(path, suite::notRegularFileReason()));
    return kNotWritten;
  }
  const QString text = QStringLiteral("Файл с именем \"") + QFileInfo(path).fileName() +
                       QStringLiteral("\" уже существует.") + u'\r' + QStringLiteral("Заменить?");
  if (prompt_.show(suite::MessageType::Confirmation, text, suite::Ok | suite::Cancel) != suite::Ok) return -1;
  const QString backup = backupFileName(path);
  if (QFileInfo::exists(backup)) QFile::remove(backup);
  if (!QFile::rename(path, backup)) prompt_.error(QStringLiteral("Невозможно создать backup файл."));
  return 1;
}

std::int32_t ConfigurationDocuments::devClose() {
  const std::int32_t index = IsOpened();
  if (index < 0) return 3;
  TDevices* device = catalogue_.at(index);
  std::int32_t result = 1;
  if (device->Modified) {
    const suite::MessageButton answer =
        prompt_.show(suite::MessageType::Information, QStringLiteral("Сохранить данные из ") + device->Caption,
                     suite::Yes | suite::No | suite::Cancel);
    if (answer != suite::Yes && answer != suite::No) return -1;  // Cancel, or the box closed
    if (answer == suite::Yes) {
      if (devSave(SaveFlag | NameFlag, index) < 0) return -1;
      result = 2;
    }
  }
  parameters_.destroyInspector();
  device->IsOpen = false;
  setCaption(kApplicationTitle);
  return result;
}

QString ConfigurationDocuments::captionOf(const TDevices& device) const {
  QString text = kApplicationTitle + QStringLiteral(". ") + device.Caption + QStringLiteral(". ");
  if (device.FileName != kDefaultFileName) text += device.FileName;
  return text;
}

void ConfigurationDocuments::setCaption(const QString& caption) {
  caption_ = caption;
  if (onCaptionChanged) onCaptionChanged(caption_);
}

}  // namespace quellor
