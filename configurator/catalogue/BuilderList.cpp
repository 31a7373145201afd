#include "BuilderList.h"

#include "MapBuilder.h"
#include "ModelCatalogue.h"
#include "NoParameters.h"

namespace quellor {

std::unique_ptr<TInsDevices> createBuilder(ModelId id) {
  const ModelInfo& row = modelInfo(id);
  if (row.parameterMap) return std::make_unique<TInsMapDevices>(row, row.parameterMap());
  return std::make_unique<TInsNoParamDevices>(row);
}

int TInsDevicesList::BuildList() {
  FreeList();
  for (const ModelInfo& info : modelTable()) ids_.push_back(info.id);
  builders_.resize(ids_.size());
  return count();
}

TInsDevices* TInsDevicesList::at(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  const auto i = static_cast<std::size_t>(index);
  if (!builders_[i]) builders_[i] = createBuilder(ids_[i]);
  return builders_[i].get();
}

bool TInsDevicesList::isMade(int index) const {
  return index >= 0 && index < count() && builders_[static_cast<std::size_t>(index)] != nullptr;
}

}  // namespace quellor
