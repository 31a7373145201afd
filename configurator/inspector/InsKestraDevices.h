#pragma once
// The parameter builder of the Kestra device, which has no editable parameters.
#include "NoParameters.h"

namespace quellor {

using TInsKestraDevices = TInsNoParamDevices<ModelId::Kestra>;

}  // namespace quellor
