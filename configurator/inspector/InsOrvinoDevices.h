#pragma once
// The builders of the Orvino family. Their parameter maps are not built yet.
#include "PendingBuilders.h"

namespace quellor {

using TInsOrvinoDevices = TInsPendingDevices<ModelId::Orvino>;
using TInsOrvino34Devices = TInsPendingDevices<ModelId::Orvino34>;
using TInsOrvinoTechDevices = TInsPendingDevices<ModelId::OrvinoTech>;

}  // namespace quellor
