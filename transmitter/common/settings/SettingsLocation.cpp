#include "SettingsLocation.h"

#include "core/EditorLock.h"
#include "core/InstalledData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tx {

SettingsPlace resolveSettingsPlace(const QString& programDir, const QString& userDir, const QString& fileName) {
  const QString besideProgram = QDir(programDir).filePath(fileName);
  const QFileInfo dir(programDir);
  const QFileInfo file(besideProgram);
  // An installed program (its data folder <prefix>/share/quellor is there)
  // never writes into its own folder, even when it could (run as root).
  const bool installed = QFileInfo(suite::installedDataFolder(programDir, QString())).isDir();
  // An atomic save writes a new file next to the old one, so the folder
  // itself must be writable, and an existing file too.
  if (!installed && dir.isDir() && dir.isWritable() && (!file.exists() || file.isWritable()))
    return {besideProgram, {}, false};
  return {QDir(userDir).filePath(fileName), file.exists() ? besideProgram : QString(), true};
}

SettingsPlace settingsPlaceFor(const QString& programName, const QString& fileName) {
  const QString configRoot = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString userDir = QDir(configRoot).filePath(QStringLiteral("quellor/") + programName);
  return resolveSettingsPlace(QCoreApplication::applicationDirPath(), userDir, fileName);
}

void takeSettingsLock(SettingsPlace& place, const QString& program) {
  if (place.lock) return;  // held already: taken again it would be found held by this very place
  // The folder as the kernel sees it: a file that does not exist yet (the
  // first start creates it) gives the same lock as once it exists, even when
  // the folder is reached through a symbolic link.
  const QFileInfo file(place.path);
  const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
  const QString lockedFile = file.exists() || folder.isEmpty() ? place.path : QDir(folder).filePath(file.fileName());
  auto lock = std::make_shared<suite::EditorLock>(suite::EditorLock::take(lockedFile, program));
  place.otherWriter.clear();
  if (lock->state() == suite::EditorLock::State::HeldByOther) place.otherWriter = lock->holder();
  if (lock->held()) place.lock = std::move(lock);
}

}  // namespace tx
