#include "image/ImageFile.h"

#include <QDir>
#include <QSaveFile>

namespace tx {

QString imageFileFilter() { return QStringLiteral("Программа передатчика (*.tsk);;Все файлы (*.*)"); }

QString defaultImageFileName(const QString& folder, const char* prefix, int objectNumber) {
  return QDir(folder).filePath(QLatin1String(prefix) + QString::number(objectNumber) + QStringLiteral(".tsk"));
}

bool saveImageFile(const QString& path, const TxImage& image, QString* error) {
  QSaveFile file(path);
  const auto* data = reinterpret_cast<const char*>(image.bytes().data());
  if (file.open(QIODevice::WriteOnly) && file.write(data, image.length()) == image.length() && file.commit())
    return true;
  if (error)
    *error = QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
  return false;
}

}  // namespace tx
