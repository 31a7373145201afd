#include "VX500Models.h"

#include "Devices.h"
#include "VX500P001Map.h"

namespace quellor::vx500 {
namespace {

// What every VX500 module shares; a row gives the rest. A module's caption is
// its key; one without a file format of its own stores only the marker key.
ModelInfo vx500Model(ModelInfo row) {
  row.caption = row.key;
  row.family = Family::VX500;
  row.romImageLabel = "ROM";
  row.makeDevice = makeDevice<TVX500>;
  if (row.format.writeKeys.empty()) row.format = formatWithoutParameters(MemorySection::MarkerOnly);
  return row;
}

// The P001 and P002 store program words 0x43..0x45.
ConfigurationFormat parameterFormat() { return keyFormat(KeyList().words({0x43, 0x44, 0x45}).take(), 255); }

}  // namespace

std::vector<ModelInfo> models() {
  return {
      vx500Model({.id = ModelId::VX500P001,
                  .className = "TVX500P001",
                  .builderClassName = "TInsVX500P001Devices",
                  .key = "VX500P001",
                  .eepImage = "VX500P001EEP",
                  .romImage = "VX500P001ROM",
                  .format = parameterFormat(),
                  .parameterMap = p001Map}),
      vx500Model({.id = ModelId::VX500P002,
                  .className = "TVX500P002",
                  .builderClassName = "TInsVX500P002Devices",
                  .key = "VX500P002",
                  .eepImage = "VX500P002EEP",
                  .romImage = "VX500P002ROM",
                  .format = parameterFormat()}),
      vx500Model({.id = ModelId::VX500P003,
                  .className = "TVX500P003",
                  .builderClassName = "TInsVX500P003Devices",
                  .key = "VX500P003",
                  .romImage = "VX500P003ROM"}),
      vx500Model({.id = ModelId::VX500U001,
                  .className = "TVX500U001",
                  .builderClassName = "TInsVX500U001Devices",
                  .key = "VX500U001",
                  .romImage = "VX500U001"}),
      vx500Model({.id = ModelId::VX500U002,
                  .className = "TVX500U002",
                  .builderClassName = "TInsVX500U002Devices",
                  .key = "VX500U002",
                  .romImage = "VX500U002"}),
      vx500Model({.id = ModelId::VX500U003,
                  .className = "TVX500U003",
                  .builderClassName = "TInsVX500U003Devices",
                  .key = "VX500U003",
                  .romImage = "VX500U003"}),
      vx500Model({.id = ModelId::VX500U004,
                  .className = "TVX500U004",
                  .builderClassName = "TInsVX500U004Devices",
                  .key = "VX500U004",
                  .romImage = "VX500U004"}),
  };
}

}  // namespace quellor::vx500
