#include "OpenedConfiguration.h"

#include "BuilderList.h"
#include "InsDevices.h"
#include "MapError.h"
#include "ProfileFile.h"

#include <QFileInfo>

namespace quellor {

OpenedConfiguration::OpenedConfiguration(const DeviceContext& context)
    : catalogue_(context), host_(window_) {
  catalogue_.BuildCatalogue();
  builders_.BuildList();
}

OpenedConfiguration::~OpenedConfiguration() { host_.closeInspector(); }

bool OpenedConfiguration::open(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.exists()) {
    error_ = QStringLiteral("Файл не найден: %1").arg(fileName);
    return false;
  }
  // A file that cannot be read (too large, not a regular file, no rights)
  // says so, rather than pass for a file of no known model.
  QString unreadable;
  if (!ProfileFile::read(fileName, &unreadable)) {
    error_ = QStringLiteral("Не удалось прочитать файл %1: %2").arg(fileName, unreadable);
    return false;
  }
  index_ = GetTypeDevicesOfFile(catalogue_, fileName);
  if (index_ < 0) {
    error_ = QStringLiteral("Файл %1 не является файлом конфигурации известной модели").arg(fileName);
    return false;
  }
  device_ = catalogue_.at(index_);
  device_->FileName = info.absoluteFilePath();
  return load();
}

bool OpenedConfiguration::create(int index) {
  index_ = index;
  device_ = catalogue_.at(index);
  return device_ && load();
}

bool OpenedConfiguration::load() {
  TInsDevices* builder = builders_.at(index_);
  std::int32_t result = 0;
  try {
    result = builder->LoadParameters(host_, *device_);
  } catch (const MapError& e) {
    // A map that does not fit its model ends the command with its text, as
    // the window's command boundary shows it.
    error_ = e.text();
    return false;
  }
  if (result < 0) {
    error_ = QStringLiteral("Файл %1 поврежден.\nЗагрузка невозможна.").arg(device_->FileName);
    return false;
  }
  device_->IsOpen = true;
  settle();
  return true;
}

void OpenedConfiguration::settle() {
  // A rule set may arm the next refresh; a few rounds settle any chain.
  for (int round = 0; round < 8 && host_.refresh().armed(); ++round) host_.runRefresh();
}

}  // namespace quellor
