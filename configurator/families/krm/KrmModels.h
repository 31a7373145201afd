#pragma once
// The row of the KRM code keypad.
#include "DeviceModelTable.h"

#include <vector>

namespace quellor::krm {

std::vector<ModelInfo> models();

}  // namespace quellor::krm
