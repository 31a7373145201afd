#include "ImageFile.h"

#include "core/AtomicFile.h"

#include <QDir>

namespace tx {

QString imageFileFilter() { return QStringLiteral("Программа передатчика (*.tsk);;Все файлы (*.*)"); }

QString defaultImageFileName(const QString& folder, const char* prefix, int objectNumber) {
  return QDir(folder).filePath(QLatin1String(prefix) + QString::number(objectNumber) + QStringLiteral(".tsk"));
}

QByteArray imageFileBytes(const TxImage& image) {
  return QByteArray(reinterpret_cast<const char*>(image.bytes().data()), image.length());
}

suite::Result<void> saveImageFile(const QString& path, const TxImage& image) {
  const suite::WriteResult written = suite::writeFileAtomically(path, imageFileBytes(image));
  if (!written.ok()) return suite::failure(written.message());
  return {};
}

}  // namespace tx
