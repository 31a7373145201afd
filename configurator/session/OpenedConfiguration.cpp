/*
 * Opens a configuration without a window. The constructor builds the parameter-builder list, and
 * both open and create go through take, which gives the opening function a loader that builds the
 * model's inspector into host_. take keeps the device and index, turns each failed outcome into a
 * Russian error_ message, and on success runs settle so dependent rows are refreshed before any
 * caller reads them. The destructor closes the inspector.
 */
#include "OpenedConfiguration.h"

#include "BuilderList.h"
#include "ConfigurationOpening.h"
#include "InsDevices.h"
#include "LoadedInspector.h"

#include <QFileInfo>

namespace quellor {

// host_ is built from window_, which is declared before it and so already exists.
OpenedConfiguration::OpenedConfiguration(const DeviceContext& context) : catalogue_(context), host_(window_) {
  builders_.BuildList();
}

OpenedConfiguration::~OpenedConfiguration() { host_.closeInspector(); }

bool OpenedConfiguration::open(const QString& fileName) {
  const QFileInfo info(fileName);
  // A missing file is reported here, before the catalogue is rebuilt.
  if (!info.exists()) {
    error_ = QStringLiteral("Файл не найден: %1").arg(fileName);
    return false;
  }
  return take(fileName, [&](const ParameterLoader& load) {
    // The device is given the absolute path as its file name.
    return openConfigurationFile(catalogue_, info.absoluteFilePath(), load);
  });
}

bool OpenedConfiguration::create(int index) {
  return take(QString(), [&](const ParameterLoader& load) { return openNewConfiguration(catalogue_, index, load); });
}

bool OpenedConfiguration::take(const QString& fileName,
                               const std::function<OpenedDevice(const ParameterLoader&)>& open) {
  const ParameterLoader load = [this](int index, TDevices& device) {
    return loadInspector(*builders_.at(index), host_, device);
  };
  const OpenedDevice opened = open(load);
  // A map that does not fit its model ends the command with its text, as the
  // window shows it.
  if (opened.outcome == OpenedDevice::Outcome::MapMismatch) {
    error_ = opened.reason;
    return false;
  }
  // Kept even on failure so that Damaged can name the device's file; Unreadable and UnknownModel
  // leave them at -1 and null.
  index_ = opened.index;
  device_ = opened.device;
  switch (opened.outcome) {
    case OpenedDevice::Outcome::Opened: settle(); return true;
    case OpenedDevice::Outcome::Unreadable:
      error_ = QStringLiteral("Не удалось прочитать файл %1: %2").arg(fileName, opened.reason);
      return false;
    case OpenedDevice::Outcome::UnknownModel:
      error_ = QStringLiteral("Файл %1 не является файлом конфигурации известной модели").arg(fileName);
      return false;
    case OpenedDevice::Outcome::NoSuchModel:
    case OpenedDevice::Outcome::MapMismatch: return false;
    case OpenedDevice::Outcome::Damaged:
      error_ = QStringLiteral("Файл %1 поврежден.\nЗагрузка невозможна.").arg(device_->FileName);
      return false;
  }
  return false;
}

void OpenedConfiguration::settle() {
  // A rule set may arm the next refresh; a few rounds settle any chain.
  for (int round = 0; round < 8 && host_.refresh().armed(); ++round) host_.runRefresh();
}

}  // namespace quellor
