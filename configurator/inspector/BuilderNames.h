#pragma once
// The class name of the parameter builder of a model: "TIns" + the model's
// class name without its leading "T" + "Devices" (TTarsel -> TInsTarselDevices).
#include "DeviceModelTable.h"

namespace quellor {

const char* builderClassName(ModelId id);

}  // namespace quellor
