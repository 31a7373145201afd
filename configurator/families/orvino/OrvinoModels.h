#pragma once
// The rows of the Orvino family's panels.
#include "DeviceModelTable.h"

#include <vector>

namespace quellor::orvino {

std::vector<ModelInfo> models();

}  // namespace quellor::orvino
