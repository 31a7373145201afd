#pragma once
// The builder of the Tarsel panel (model key "Tarsel") runs the parameter map
// tarsel::panelMap(); its class name is that of the model's builder.
#include "MapBuilder.h"

namespace quellor {

using TInsTarselDevices = TInsMapDevices;

}  // namespace quellor
