#include "FactoryImageStore.h"

#include "core/InstalledData.h"
#include "core/RegularFileReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>

namespace quellor {
namespace {

// Factory images are at most 16 KiB; anything far larger is not one.
constexpr qint64 kMaxImageFile = 1024 * 1024;

std::optional<QByteArray> readImageFile(const QString& path) {
  suite::ReadResult file = suite::readRegularFile(path, kMaxImageFile);
  if (!file.ok()) return std::nullopt;
  return std::move(file.bytes);
}

std::optional<QByteArray> readEmbedded(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

bool carriesSignature(const QByteArray& bytes) {
  return bytes.contains(QByteArrayView(kPlaceholderSignature));
}

}  // namespace

FirmwareImageStore::FirmwareImageStore(QStringList folders, bool useEmbedded)
    : folders_(std::move(folders)), useEmbedded_(useEmbedded) {}

QStringList FirmwareImageStore::defaultFolders() {
  if (!QCoreApplication::instance()) {
    const QString user = userFolder();
    return user.isEmpty() ? QStringList{} : QStringList{user};
  }
  return foldersFor(QCoreApplication::applicationDirPath(), userFolder());
}

QStringList FirmwareImageStore::foldersFor(const QString& programDir, const QString& userFolder) {
  const QString firmware = QStringLiteral("firmware");
  QStringList folders{QDir(programDir).filePath(firmware), suite::installedDataFolder(programDir, firmware)};
  if (!userFolder.isEmpty()) folders << userFolder;
  return folders;
}

QString FirmwareImageStore::userFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("Ostrivo/Quellor/firmware"));
}

std::optional<FactoryImage> FirmwareImageStore::find(const QString& name) const {
  for (const QString& folder : folders_) {
    const QDir dir(folder);
    for (const QString& fileName : {name + QStringLiteral(".bin"), name}) {
      const QString path = dir.filePath(fileName);
      if (!QFileInfo(path).isFile()) continue;
      if (auto bytes = readImageFile(path))
        return FactoryImage{*bytes, carriesSignature(*bytes), path};
    }
  }
  if (useEmbedded_) {
    const QString path = QStringLiteral(":/firmware/") + name + QStringLiteral(".bin");
    if (auto bytes = readEmbedded(path)) return FactoryImage{*bytes, true, path};
  }
  return std::nullopt;
}

std::optional<FactoryImage> InMemoryImageStore::find(const QString& name) const {
  const auto it = images_.constFind(name);
  if (it == images_.constEnd()) return std::nullopt;
  return *it;
}

}  // namespace quellor
