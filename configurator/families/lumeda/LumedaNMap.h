#pragma once
// The Lumeda N relay unit: its address, the number of leading panels, and for
// each of its two outputs the events that switch it and the timing of its
// three event groups.
#include "ParameterMap.h"

namespace quellor::lumeda {

const ParameterMap& lumedaNMap();

}  // namespace quellor::lumeda
