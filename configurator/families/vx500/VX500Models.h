#pragma once
// The rows of the seven VX500 modules.
#include "DeviceModelTable.h"

#include <vector>

namespace quellor::vx500 {

std::vector<ModelInfo> models();

}  // namespace quellor::vx500
