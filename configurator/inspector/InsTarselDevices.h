#pragma once
// The builders of the Tarsel panel (model key "Tarsel") and of its Равена
// variant ("TarselIMP") run the parameter maps tarsel::panelMap() and
// tarsel::ravenaMap(); their class names are those of the models' builders.
#include "MapBuilder.h"

namespace quellor {

using TInsTarselDevices = TInsMapDevices;
using TInsTarselIMPDevices = TInsMapDevices;

}  // namespace quellor
