#pragma once
// The builder of the KRM module. Its parameter map is not built yet.
#include "PendingBuilders.h"

namespace quellor {

using TInsKRMDevices = TInsPendingDevices<ModelId::KRM>;

}  // namespace quellor
