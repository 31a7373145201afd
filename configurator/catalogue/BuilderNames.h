#pragma once
// The class name of the parameter builder of a model, as its row gives it
// (TTarsel -> TInsTarselDevices).
#include "DeviceModelTable.h"
#include "ModelCatalogue.h"

namespace quellor {

inline const char* builderClassName(ModelId id) { return modelInfo(id).builderClassName; }

}  // namespace quellor
