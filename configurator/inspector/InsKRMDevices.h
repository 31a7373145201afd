#pragma once
// The builder of the KRM code keypad runs the parameter map krm::krmMap()
// (KrmMap.h); its class name is the model's builder name.
#include "MapBuilder.h"

namespace quellor {

using TInsKRMDevices = TInsMapDevices;

}  // namespace quellor
