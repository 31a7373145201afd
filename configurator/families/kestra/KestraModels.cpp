#include "KestraModels.h"

#include "Devices.h"

namespace quellor::kestra {

// Its files hold "Name" and "Type" only, without a "MEMORY" section.
std::vector<ModelInfo> models() {
  return {{.id = ModelId::Kestra,
           .className = "TKestra",
           .builderClassName = "TInsKestraDevices",
           .key = "KESTRA",
           .caption = "Кестра",
           .picture = 2,
           .family = Family::Kestra,
           .eepImage = "KESTRAEEP",
           .romImage = "KESTRAROM",
           .romImageLabel = "ROM",
           .makeDevice = makeDevice<TKestra>,
           .format = formatWithoutParameters(MemorySection::None)}};
}

}  // namespace quellor::kestra
