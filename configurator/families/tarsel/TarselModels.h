#pragma once
// The rows of the Tarsel family's models: the panel, its fire-suppression and
// Равена variants, the output modules and the valve control unit.
#include "DeviceModelTable.h"

#include <vector>

namespace quellor::tarsel {

std::vector<ModelInfo> models();

}  // namespace quellor::tarsel
