#pragma once
// A configuration opened without a window: the catalogue, the model's
// parameter builder and a headless inspector, loaded on the road the window
// takes (openConfigurationFile, openNewConfiguration). quellor-cli works on it.
#include "BuilderList.h"
#include "ConfigurationOpening.h"
#include "DeviceCatalogue.h"
#include "InspectorHost.h"
#include "InspectorWindow.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace quellor {

class TInsDevices;

class OpenedConfiguration {
 public:
  explicit OpenedConfiguration(const DeviceContext& context);
  ~OpenedConfiguration();

  // Loads a file (or, with newIndex >= 0, a new configuration of that
  // model). On failure returns false and error() says why, in Russian.
  bool open(const QString& fileName);
  bool create(int index);

  TDevices& device() const { return *device_; }
  int index() const { return index_; }
  InspectorHost& host() { return host_; }
  ParameterTree& tree() { return *host_.inspector(); }
  const QString& error() const { return error_; }

  // Runs a pending dependent-row refresh now, as the window's timer would.
  void settle();

 private:
  // Runs one opening and keeps its outcome; false (with error()) when it failed.
  bool take(const QString& fileName, const std::function<OpenedDevice(const ParameterLoader&)>& open);

  TDeviceCatalogue catalogue_;
  TInsDevicesList builders_;
  HeadlessInspectorWindow window_;
  InspectorHost host_;
  TDevices* device_ = nullptr;
  int index_ = -1;
  QString error_;
};

}  // namespace quellor
