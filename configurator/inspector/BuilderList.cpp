#include "BuilderList.h"

#include "InsKRMDevices.h"
#include "InsKestraDevices.h"
#include "InsTarselDevices.h"
#include "InsTarselVariants.h"
#include "InsVX500Devices.h"
#include "KrmMap.h"
#include "LumedaControllerMap.h"
#include "LumedaNMap.h"
#include "MapBuilder.h"
#include "OrvinoMaps.h"
#include "OutputModuleMaps.h"
#include "TarselPTMap.h"
#include "TarselPanelMap.h"
#include "TarselRavenaMap.h"

#include <algorithm>
#include <iterator>

namespace quellor {
namespace {

using Make = std::unique_ptr<TInsDevices> (*)(ModelId);

// A model whose builder is a class of its own.
template <class Builder>
std::unique_ptr<TInsDevices> own(ModelId) {
  return std::make_unique<Builder>();
}

// A model whose builder runs a parameter map.
template <const ParameterMap& (*Map)()>
std::unique_ptr<TInsDevices> mapped(ModelId id) {
  return std::make_unique<TInsMapDevices>(id, Map());
}

struct BuilderRow {
  ModelId id;
  Make make;
};

// How each model's builder is made, in catalogue order.
constexpr BuilderRow kBuilders[] = {
    {ModelId::VX500P001, own<TInsVX500P001Devices>},
    {ModelId::VX500P002, own<TInsVX500P002Devices>},
    {ModelId::VX500P003, own<TInsVX500P003Devices>},
    {ModelId::VX500U001, own<TInsVX500U001Devices>},
    {ModelId::VX500U002, own<TInsVX500U002Devices>},
    {ModelId::VX500U003, own<TInsVX500U003Devices>},
    {ModelId::VX500U004, own<TInsVX500U004Devices>},
    {ModelId::KRM, mapped<krm::krmMap>},
    {ModelId::Tarsel, mapped<tarsel::panelMap>},
    {ModelId::TarselPT, mapped<tarsel::fireSuppressionMap>},
    {ModelId::Tarsel8A, mapped<tarsel::outputModuleMap<ModelId::Tarsel8A>>},
    {ModelId::Tarsel8B, mapped<tarsel::outputModuleMap<ModelId::Tarsel8B>>},
    {ModelId::Tarsel8C, mapped<tarsel::outputModuleMap<ModelId::Tarsel8C>>},
    {ModelId::Tarsel9, mapped<tarsel::outputModuleMap<ModelId::Tarsel9>>},
    {ModelId::TarselIMP, mapped<tarsel::ravenaMap>},
    {ModelId::Orvino, mapped<orvino::panelMap>},
    {ModelId::Orvino34, mapped<orvino::smokeExtractionMap>},
    {ModelId::OrvinoTech, mapped<orvino::processEquipmentMap>},
    {ModelId::LumedaA, mapped<lumeda::lumedaAMap>},
    {ModelId::LumedaN, mapped<lumeda::lumedaNMap>},
    {ModelId::LumedaPT, mapped<lumeda::lumedaPTMap>},
    {ModelId::Kestra, own<TInsKestraDevices>},
    {ModelId::BUKTarsel, mapped<tarsel::outputModuleMap<ModelId::BUKTarsel>>},
};
static_assert(std::size(kBuilders) == kModelCount);

}  // namespace

std::unique_ptr<TInsDevices> createBuilder(ModelId id) {
  const auto row = std::find_if(std::begin(kBuilders), std::end(kBuilders), [id](const BuilderRow& r) { return r.id == id; });
  return row == std::end(kBuilders) ? nullptr : row->make(id);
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
