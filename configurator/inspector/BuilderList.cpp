#include "BuilderList.h"

#include "InsKRMDevices.h"
#include "InsKestraDevices.h"
#include "InsLumedaDevices.h"
#include "InsOrvinoDevices.h"
#include "InsTarselDevices.h"
#include "InsTarselVariants.h"
#include "InsVX500Devices.h"

namespace quellor {

std::unique_ptr<TInsDevices> createBuilder(ModelId id) {
  switch (id) {
    case ModelId::VX500P001: return std::make_unique<TInsVX500P001Devices>();
    case ModelId::VX500P002: return std::make_unique<TInsVX500P002Devices>();
    case ModelId::VX500P003: return std::make_unique<TInsVX500P003Devices>();
    case ModelId::VX500U001: return std::make_unique<TInsVX500U001Devices>();
    case ModelId::VX500U002: return std::make_unique<TInsVX500U002Devices>();
    case ModelId::VX500U003: return std::make_unique<TInsVX500U003Devices>();
    case ModelId::VX500U004: return std::make_unique<TInsVX500U004Devices>();
    case ModelId::KRM: return std::make_unique<TInsKRMDevices>();
    case ModelId::Tarsel: return std::make_unique<TInsTarselDevices>();
    case ModelId::TarselPT: return std::make_unique<TInsTarselPTDevices>();
    case ModelId::Tarsel8A: return std::make_unique<TInsTarsel8ADevices>();
    case ModelId::Tarsel8B: return std::make_unique<TInsTarsel8BDevices>();
    case ModelId::Tarsel8C: return std::make_unique<TInsTarsel8CDevices>();
    case ModelId::Tarsel9: return std::make_unique<TInsTarsel9Devices>();
    case ModelId::TarselIMP: return std::make_unique<TInsTarselIMPDevices>();
    case ModelId::Orvino: return std::make_unique<TInsOrvinoDevices>();
    case ModelId::Orvino34: return std::make_unique<TInsOrvino34Devices>();
    case ModelId::OrvinoTech: return std::make_unique<TInsOrvinoTechDevices>();
    case ModelId::LumedaA: return std::make_unique<TInsLumedaADevices>();
    case ModelId::LumedaN: return std::make_unique<TInsLumedaNDevices>();
    case ModelId::LumedaPT: return std::make_unique<TInsLumedaPTDevices>();
    case ModelId::Kestra: return std::make_unique<TInsKestraDevices>();
    case ModelId::BUKTarsel: return std::make_unique<TInsBUKTarselDevices>();
  }
  return nullptr;
}

int TInsDevicesList::BuildList() {
  builders_.clear();
  for (const ModelInfo& info : modelTable()) builders_.push_back(createBuilder(info.id));
  return count();
}

TInsDevices* TInsDevicesList::at(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return builders_[static_cast<std::size_t>(index)].get();
}

}  // namespace quellor
