#include "PlaceholderNotice.h"

#include "Devices.h"
#include "FactoryImageStore.h"

#include <QDir>

namespace quellor {

QString placeholderStatus(const TDevices& device) {
  return device.UsesPlaceholderImage() ? QStringLiteral("Прошивка: заготовка") : QString();
}

QString placeholderNotice(const TDevices& device) {
  if (!device.UsesPlaceholderImage()) return {};
  QStringList files{QLatin1String(device.info().romImage) + QStringLiteral(".bin")};
  if (device.info().eepImage) files << QLatin1String(device.info().eepImage) + QStringLiteral(".bin");
  return QStringLiteral("Заводская прошивка прибора не найдена, взята заготовка: значения параметров, которых нет "
                        "в файле конфигурации, придуманы и могут не совпадать с прибором. Положите файлы "
                        "заводской прошивки (%1) в папку %2.")
      .arg(files.join(QStringLiteral(", ")), QDir::toNativeSeparators(FirmwareImageStore::userFolder()));
}

}  // namespace quellor
