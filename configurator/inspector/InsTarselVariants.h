#pragma once
// The builders of the Tarsel panel's variants whose parameter maps are not
// built yet: fire suppression, the output modules and the valve control unit.
#include "PendingBuilders.h"

namespace quellor {

using TInsTarselPTDevices = TInsPendingDevices<ModelId::TarselPT>;
using TInsTarsel8ADevices = TInsPendingDevices<ModelId::Tarsel8A>;
using TInsTarsel8BDevices = TInsPendingDevices<ModelId::Tarsel8B>;
using TInsTarsel8CDevices = TInsPendingDevices<ModelId::Tarsel8C>;
using TInsTarsel9Devices = TInsPendingDevices<ModelId::Tarsel9>;
using TInsBUKTarselDevices = TInsPendingDevices<ModelId::BUKTarsel>;

}  // namespace quellor
