#pragma once
// The builders of the Tarsel panel's variants. The output modules and the
// valve control unit run tarsel::outputModuleMap<Id>() (OutputModuleMaps.h).
#include "MapBuilder.h"

namespace quellor {

using TInsTarselPTDevices = TInsMapDevices;  // runs tarsel::fireSuppressionMap()
using TInsTarsel8ADevices = TInsMapDevices;
using TInsTarsel8BDevices = TInsMapDevices;
using TInsTarsel8CDevices = TInsMapDevices;
using TInsTarsel9Devices = TInsMapDevices;
using TInsBUKTarselDevices = TInsMapDevices;

}  // namespace quellor
