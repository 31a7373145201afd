#pragma once
// The builder list: one parameter builder per device model, in exactly the
// order of the device catalogue, so that index i names the same model in
// both lists. The list owns its builders.
#include "DeviceModelTable.h"
#include "InsDevices.h"

#include <memory>
#include <vector>

namespace quellor {

// The builder of one model.
std::unique_ptr<TInsDevices> createBuilder(ModelId id);

class TInsDevicesList {
 public:
  // Creates the 23 builders in catalogue order; returns their count.
  int BuildList();
  void FreeList() { builders_.clear(); }

  int count() const { return static_cast<int>(builders_.size()); }
  // The builder at a catalogue index, or null.
  TInsDevices* at(int index) const;

 private:
  std::vector<std::unique_ptr<TInsDevices>> builders_;
};

}  // namespace quellor
