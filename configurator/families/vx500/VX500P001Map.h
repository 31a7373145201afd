#pragma once
// The parameter map of the VX500 P001 module: readiness of its two fire loops
// and the reset time of the fire detectors. The other VX500 modules have no
// editable parameters.
#include "ParameterMap.h"

namespace quellor::vx500 {

const ParameterMap& p001Map();

}  // namespace quellor::vx500
