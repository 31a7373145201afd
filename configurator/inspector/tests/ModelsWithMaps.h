#pragma once
// The models whose builder has a parameter map: every catalogue model whose
// LoadParameters on a new configuration answers anything but
// kParametersNotAvailable. Found by running every builder once per test run,
// so a new map gets its golden-file and round-trip tests without a list to
// edit. Parameterised tests take the builder's class name as their name.
#include "BuilderNames.h"

#include "InspectorTestSupport.h"

#include <ostream>
#include <string>
#include <vector>

namespace quellor {

// A model by its catalogue key in test messages.
inline void PrintTo(ModelId id, std::ostream* os) { *os << modelInfo(id).key; }

namespace test {

inline const std::vector<ModelId>& modelsWithMaps() {
  static const std::vector<ModelId> models = [] {
    std::vector<ModelId> ids;
    for (const ModelInfo& m : modelTable()) {
      InspectorWorld world;
      auto device = world.device(m.id);
      std::int32_t result = 0;
      try {
        result = world.builder(m.id).LoadParameters(world.host, *device);
      } catch (...) {
        // A map that throws is still a map: its tests run and fail.
      }
      if (result != kParametersNotAvailable) ids.push_back(m.id);
    }
    return ids;
  }();
  return models;
}

inline std::string builderTestName(const ::testing::TestParamInfo<ModelId>& info) {
  return builderClassName(info.param);
}

}  // namespace test
}  // namespace quellor
