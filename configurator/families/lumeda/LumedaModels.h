#pragma once
// The rows of the Lumeda family's controllers.
#include "DeviceModelTable.h"

#include <vector>

namespace quellor::lumeda {

std::vector<ModelInfo> models();

}  // namespace quellor::lumeda
