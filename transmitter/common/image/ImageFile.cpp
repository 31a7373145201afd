#include "ImageFile.h"

#include "core/AtomicFile.h"

#include <QDir>

namespace tx {

QString imageFileFilter() { return QStringLiteral("Программа передатчика (*.tsk);;Все файлы (*.*)"); }

QString defaultImageFileName(const QString& folder, const char* prefix, int objectNumber) {
  return QDir(folder).filePath(QLatin1String(prefix) + QString::number(objectNumber) + QStringLiteral(".tsk"));
}

suite::Result<void> saveImageFile(const QString& path, const TxImage& image) {
  const auto* data = reinterpret_cast<const char*>(image.bytes().data());
  const suite::WriteResult written = suite::writeFileAtomically(path, QByteArray(data, image.length()));
  if (!written.ok()) return suite::failure(written.message());
  return {};
}

}  // namespace tx
