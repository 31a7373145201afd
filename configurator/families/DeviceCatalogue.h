#pragma once
// The device catalogue: one object of every model class in catalogue order.
// It is rebuilt on New and Open so the configuration being created or opened
// always starts from a fresh object.
#include "DeviceContext.h"
#include "Devices.h"

#include <memory>
#include <vector>

namespace quellor {

class TDeviceCatalogue {
 public:
  explicit TDeviceCatalogue(const DeviceContext& context) : context_(context) {}

  // The context of the objects the next BuildCatalogue creates.
  void setContext(const DeviceContext& context) { context_ = context; }

  // Creates the 23 model objects in catalogue order; returns their count.
  int BuildCatalogue();
  void FreeCatalogue() { devices_.clear(); }

  int count() const { return static_cast<int>(devices_.size()); }
  TDevices* at(int index) const;
  // Catalogue index of the model whose class name is exactly className, or -1.
  int indexOfClassName(const QString& className) const;

 private:
  DeviceContext context_;
  std::vector<std::unique_ptr<TDevices>> devices_;
};

// Creates the object of one model, fresh.
std::unique_ptr<TDevices> createDevice(ModelId id, const DeviceContext& context);

// The catalogue index of the model a configuration file names in its "Type",
// or -1 (no such key, a missing or unreadable file, an unknown class name).
int GetTypeDevicesOfFile(const TDeviceCatalogue& catalogue, const QString& fileName);

}  // namespace quellor
