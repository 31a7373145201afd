#pragma once
// The parameter map of the Tarsel panel for the Равена system (model key
// "TarselIMP"): the panel's map with its differences.
#include "TarselPanelMap.h"

namespace quellor::tarsel {

PanelDescription ravenaDescription();
const ParameterMap& ravenaMap();

}  // namespace quellor::tarsel
