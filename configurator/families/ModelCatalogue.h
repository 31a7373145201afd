#pragma once
// The catalogue of the models: the rows the families write, gathered in
// catalogue order (row i is model i). Declared here, beside the code that
// gathers them, so that the device core, which only describes a row, cannot
// reach the rows of the families.
#include "ConfigurationFormat.h"
#include "DeviceModelTable.h"

#include <array>

namespace quellor {

const std::array<ModelInfo, kModelCount>& modelTable();
const ModelInfo& modelInfo(ModelId id);
// The format of a model's row.
const ConfigurationFormat& configurationFormat(ModelId id);

}  // namespace quellor
