#include "ConfigurationDocuments.h"

#include "ConfigurationOpening.h"
#include "InsDevices.h"
#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

namespace {

// What the user is told when a file cannot be opened; the result of devOpen.
std::int32_t openingFailed(const OpenedDevice& opened, const QString& fileName, suite::PromptService& prompt) {
  switch (opened.outcome) {
    case OpenedDevice::Outcome::Opened: return 0;
    case OpenedDevice::Outcome::Unreadable:
      prompt.error(QStringLiteral("Не удалось прочитать файл %1: %2").arg(fileName, opened.reason));
      return -2;
    case OpenedDevice::Outcome::UnknownModel: return -2;  // abandoned without a word
    case OpenedDevice::Outcome::NoSuchModel: return -1;
    case OpenedDevice::Outcome::MapMismatch: prompt.error(opened.reason); return -5;
    case OpenedDevice::Outcome::Damaged:
      prompt.error(QStringLiteral("Файл ") + opened.device->FileName + QStringLiteral(" поврежден.") + u'\r' +
                   QStringLiteral("Загрузка невозможна."));
      return -5;
  }
  return -5;
}

}  // namespace

std::int32_t ConfigurationDocuments::devOpen(OpenMode mode, std::int32_t index) {
  if (index == -1) return -1;
  QString fileName;
  if (mode == OpenMode::Open) {
    const std::optional<QString> chosen = dialogs_.chooseFileToOpen();
    if (!chosen) return -1;
    fileName = *chosen;
  }
  if (devClose() == -1) return -1;
  if (mode == OpenMode::Open) return openFile(fileName);

  const ParameterLoader load = [this](int at, TDevices& device) { return parameters_.loadParameters(at, device); };
  const OpenedDevice opened = openNewConfiguration(catalogue_, index, load);
  if (const std::int32_t failed = openingFailed(opened, fileName, prompt_); failed != 0) return failed;
  forgetFile();
  setCaption(captionOf(*opened.device));
  return 0;
}

std::int32_t ConfigurationDocuments::openFile(const QString& fileName) {
  // Another window editing the file is asked about before the file is read.
  if (!takeFile(fileName, true)) return -1;
  const ParameterLoader load = [this](int at, TDevices& device) { return parameters_.loadParameters(at, device); };
  const OpenedDevice opened = openConfigurationFile(catalogue_, fileName, load);
  if (const std::int32_t failed = openingFailed(opened, fileName, prompt_); failed != 0) {
    forgetFile();
    return failed;
  }
  setCaption(captionOf(*opened.device));
  return 0;
}

std::int32_t ConfigurationDocuments::openRecovered(const QString& modelClass, const QByteArray& text,
                                                   const QString& documentFile) {
  if (catalogue_.indexOfClassName(modelClass) < 0) return -2;
  if (devClose() == -1) return -1;
  // The recovered text is loaded as a file of that name would be.
  const QTemporaryDir dir;
  const QString copy =
      dir.filePath(documentFile.isEmpty() ? QStringLiteral("recovered.tlc") : QFileInfo(documentFile).fileName());
  if (const suite::WriteResult written = suite::writeFileAtomically(copy, text); !dir.isValid() || !written) {
    prompt_.error(written.message());
    return -5;
  }
  const ParameterLoader load = [this](int at, TDevices& device) { return parameters_.loadParameters(at, device); };
  const OpenedDevice opened = openConfigurationFile(catalogue_, copy, load);
  if (const std::int32_t failed = openingFailed(opened, copy, prompt_); failed != 0) return failed;
  TDevices* device = opened.device;
  device->Modified = true;
  device->FileName = kDefaultFileName;
  forgetFile();
  // Still the document of its file; unnamed when another window edits that
  // file and the user would not share it read-only.
  if (!documentFile.isEmpty() && takeFile(documentFile, true)) device->FileName = documentFile;
  setCaption(captionOf(*device));
  return 0;
}

bool ConfigurationDocuments::takeFile(const QString& fileName, bool askReadOnly) {
  suite::EditorLock lock = suite::EditorLock::take(fileName, QStringLiteral("Quellor"));
  bool readOnly = false;
  QString holder;
  if (lock.state() == suite::EditorLock::State::HeldByOther) {
    if (!askReadOnly || !dialogs_.askOpenReadOnly(fileName, lock.holder())) return false;
    readOnly = true;
    holder = lock.holder();
  }
  lock_ = std::move(lock);
  readOnly_ = readOnly;
  readOnlyHolder_ = holder;
  stamp_ = suite::FileStamp::of(fileName);
  declined_ = {};
  return true;
}

void ConfigurationDocuments::forgetFile() {
  lock_.release();
  stamp_ = {};
  declined_ = {};
  readOnly_ = false;
  readOnlyHolder_.clear();
}

void ConfigurationDocuments::reload() {
  const std::int32_t index = IsOpened();
  TDevices* device = catalogue_.at(index);
  if (!device) return;
  const QString fileName = device->FileName;
  device->Modified = false;  // the edits made here are dropped, as asked
  if (devClose() == -1) return;
  openFile(fileName);
}

void ConfigurationDocuments::checkFileChanged() {
  if (asking_) return;
  const std::int32_t index = IsOpened();
  TDevices* device = catalogue_.at(index);
  if (!device || device->FileName == kDefaultFileName) return;
  const suite::FileStamp onDisk = suite::FileStamp::of(device->FileName);
  if (onDisk == stamp_ || onDisk == declined_) return;
  asking_ = true;
  const DocumentDialogs::ChangedFileAnswer answer = dialogs_.askFileChanged(device->FileName);
  asking_ = false;
  switch (answer) {
    case DocumentDialogs::ChangedFileAnswer::Reload: reload(); break;
    case DocumentDialogs::ChangedFileAnswer::Overwrite:
      stamp_ = onDisk;  // what the user agreed to save over
      devSave(SaveFlag, index);
      break;
    case DocumentDialogs::ChangedFileAnswer::Cancel: declined_ = onDisk; break;
  }
}

std::int32_t ConfigurationDocuments::devSave(unsigned mode, std::int32_t index) {
  TDevices* device = catalogue_.at(index);
  if (!device) return 1;
  if (device->FileName == kDefaultFileName) mode |= NameFlag;
  if (!(mode & (SaveFlag | NameFlag))) return 1;
  if (mode & NameFlag) {
    const std::optional<QString> chosen = dialogs_.chooseFileToSave();
    if (!chosen) return -1;
    // A file that another window edits is not saved over.
    const bool ownFile = device->FileName != kDefaultFileName && QFileInfo(*chosen) == QFileInfo(device->FileName);
    suite::EditorLock lock;
    if (!ownFile) {
      lock = suite::EditorLock::take(*chosen, QStringLiteral("Quellor"));
      if (lock.state() == suite::EditorLock::State::HeldByOther) {
        prompt_.error(QStringLiteral("Файл %1 открыт для правки в %2.\rСохраните конфигурацию под другим именем.")
                          .arg(*chosen, lock.holder()));
        return -1;
      }
    } else if (readOnly_) {
      prompt_.error(QStringLiteral("Файл %1 открыт только для чтения: его редактирует %2.\r"
                                   "Сохраните конфигурацию под другим именем.")
                        .arg(*chosen, readOnlyHolder_));
      return -1;
    }
    const std::int32_t replace = OnlyFileName(*chosen);
    if (replace < 0) return replace;
    device->FileName = *chosen;
    if (!ownFile) {
      lock_ = std::move(lock);
      readOnly_ = false;
      readOnlyHolder_.clear();
    }
    // The user has just agreed to replace what the file holds.
    stamp_ = suite::FileStamp::of(*chosen);
    declined_ = {};
  } else if (readOnly_) {
    prompt_.error(QStringLiteral("Файл %1 открыт только для чтения: его редактирует %2.\r"
                                 "Сохраните конфигурацию под другим именем (Файл → Сохранить как).")
                      .arg(device->FileName, readOnlyHolder_));
    return -1;
  }
  return write(*device);
}

std::int32_t ConfigurationDocuments::write(TDevices& device) {
  const QString& fileName = device.FileName;
  suite::FileStamp approved = stamp_;  // what this window may write over
  for (;;) {
    const suite::FileStamp onDisk = suite::FileStamp::of(fileName);
    if (!(onDisk == approved)) {
      asking_ = true;
      const DocumentDialogs::ChangedFileAnswer answer = dialogs_.askFileChanged(fileName);
      asking_ = false;
      if (answer == DocumentDialogs::ChangedFileAnswer::Reload) {
        reload();
        return -1;
      }
      if (answer == DocumentDialogs::ChangedFileAnswer::Cancel) {
        declined_ = onDisk;
        return -1;
      }
      approved = onDisk;
      continue;
    }
    // quellor-cli set and other windows' saves wait while this one checks
    // and writes; a change that slipped in after the question is asked about.
    const suite::FileWriteGuard guard(fileName);
    if (!(suite::FileStamp::of(fileName) == approved)) continue;
    if (const suite::Result<void> saved = device.saveConfigurationFile(); !saved) {
      prompt_.error(saved.message());
      return kNotWritten;
    }
    stamp_ = suite::FileStamp::of(fileName);
    declined_ = {};
    break;
  }
  device.Modified = false;
  setCaption(captionOf(device));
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
  forgetFile();
  setCaption(kApplicationTitle);
  return result;
}

QString ConfigurationDocuments::captionOf(const TDevices& device) const {
  QString text = kApplicationTitle + QStringLiteral(". ") + device.Caption + QStringLiteral(". ");
  if (device.FileName != kDefaultFileName) text += device.FileName;
  if (readOnly_) text += QStringLiteral(" (только чтение)");
  return text;
}

void ConfigurationDocuments::setCaption(const QString& caption) {
  caption_ = caption;
  if (onCaptionChanged) onCaptionChanged(caption_);
}

}  // namespace quellor
