#pragma once
// The row of the Kestra device, which has no editable parameters.
#include "DeviceModelTable.h"

#include <vector>

namespace quellor::kestra {

std::vector<ModelInfo> models();

}  // namespace quellor::kestra
