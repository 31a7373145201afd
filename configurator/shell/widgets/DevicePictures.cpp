#include "DevicePictures.h"

#include "core/CommandTable.h"

#include <QFile>

namespace quellor {

QIcon devicePicture(int pictureIndex) {
  const QString path = QStringLiteral(":/pictures/devices/device%1.svg").arg(pictureIndex);
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon commandImage(Command command) {
  static const char* const kNames[kCommandCount] = {"new",   "open",  "save", "save",  "close",  "report",
                                                    "exit",  "start", "port", "about", "manual"};
  const QString path =
      QStringLiteral(":/pictures/commands/%1.svg").arg(QLatin1String(kNames[static_cast<int>(command)]));
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace quellor
