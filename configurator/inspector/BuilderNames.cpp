#include "BuilderNames.h"

#include <array>
#include <string>

namespace quellor {

const char* builderClassName(ModelId id) {
  static const std::array<std::string, kModelCount> kNames = [] {
    std::array<std::string, kModelCount> names;
    for (const ModelInfo& m : modelTable())
      names[static_cast<std::size_t>(m.id)] = "TIns" + std::string(m.className + 1) + "Devices";
    return names;
  }();
  return kNames[static_cast<std::size_t>(id)].c_str();
}

}  // namespace quellor
