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
  // Lists the 23 models in catalogue order; returns their count. Each
  // model's builder (its parameter map with its compiled rules) is made when
  // it is first asked for, so that start-up does not build every map.
  int BuildList();
  void FreeList() {
    builders_.clear();
    ids_.clear();
  }

  int count() const { return static_cast<int>(ids_.size()); }
  // The builder at a catalogue index, made at the first call; null outside
  // the list.
  TInsDevices* at(int index) const;
  // Whether the builder at index has been made yet.
  bool isMade(int index) const;

 private:
  std::vector<ModelId> ids_;
  mutable std::vector<std::unique_ptr<TInsDevices>> builders_;
};

}  // namespace quellor
