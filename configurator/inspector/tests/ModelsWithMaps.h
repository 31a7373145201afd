#pragma once
// Every catalogue model, for the tests that run over all parameter maps
// (golden trees, round trips): each model's builder has one, so a new map
// gets these tests without a list to edit. Parameterised tests take the
// builder's class name as their name.
#include "BuilderNames.h"

#include "InspectorTestSupport.h"
#include "ModelCatalogue.h"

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
    for (const ModelInfo& m : modelTable()) ids.push_back(m.id);
    return ids;
  }();
  return models;
}

inline std::string builderTestName(const ::testing::TestParamInfo<ModelId>& info) {
  return builderClassName(info.param);
}

}  // namespace test
}  // namespace quellor
