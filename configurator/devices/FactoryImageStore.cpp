#include "FactoryImageStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>

namespace quellor {
namespace {

// Factory images are at most 16 KiB; anything far larger is not one.
constexpr qint64 kMaxImageFile = 1024 * 1024;

std::optional<QByteArray> readSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxImageFile) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError || bytes.size() > kMaxImageFile) return std::nullopt;
  return bytes;
}

bool carriesSignature(const QByteArray& bytes) {
  return bytes.contains(QByteArrayView(kPlaceholderSignature));
}

}  // namespace

FirmwareImageStore::FirmwareImageStore(QStringList folders, bool useEmbedded)
    : folders_(std::move(folders)), useEmbedded_(useEmbedded) {}

QStringList FirmwareImageStore::defaultFolders() {
  QStringList folders;
  if (QCoreApplication::instance())
    folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("firmware"));
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!data.isEmpty()) folders << QDir(data).filePath(QStringLiteral("Ostrivo/Quellor/firmware"));
  return folders;
}

std::optional<FactoryImage> FirmwareImageStore::find(const QString& name) const {
  for (const QString& folder : folders_) {
    const QDir dir(folder);
    for (const QString& fileName : {name + QStringLiteral(".bin"), name}) {
      const QString path = dir.filePath(fileName);
      if (!QFileInfo(path).isFile()) continue;
      if (auto bytes = readSmallFile(path))
        return FactoryImage{*bytes, carriesSignature(*bytes), path};
    }
  }
  if (useEmbedded_) {
    const QString path = QStringLiteral(":/firmware/") + name + QStringLiteral(".bin");
    if (auto bytes = readSmallFile(path)) return FactoryImage{*bytes, true, path};
  }
  return std::nullopt;
}

std::optional<FactoryImage> InMemoryImageStore::find(const QString& name) const {
  const auto it = images_.constFind(name);
  if (it == images_.constEnd()) return std::nullopt;
  return *it;
}

}  // namespace quellor
