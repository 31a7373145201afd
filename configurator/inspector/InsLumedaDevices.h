#pragma once
// The builders of the Lumeda family. Their parameter maps are not built yet.
#include "PendingBuilders.h"

namespace quellor {

using TInsLumedaADevices = TInsPendingDevices<ModelId::LumedaA>;
using TInsLumedaNDevices = TInsPendingDevices<ModelId::LumedaN>;
using TInsLumedaPTDevices = TInsPendingDevices<ModelId::LumedaPT>;

}  // namespace quellor
