#include "DeviceCatalogue.h"

#include "ProfileFile.h"

namespace quellor {

std::unique_ptr<TDevices> createDevice(ModelId id, const DeviceContext& c) {
  switch (id) {
    case ModelId::VX500P001: return std::make_unique<TVX500P001>(c);
    case ModelId::VX500P002: return std::make_unique<TVX500P002>(c);
    case ModelId::VX500P003: return std::make_unique<TVX500P003>(c);
    case ModelId::VX500U001: return std::make_unique<TVX500U001>(c);
    case ModelId::VX500U002: return std::make_unique<TVX500U002>(c);
    case ModelId::VX500U003: return std::make_unique<TVX500U003>(c);
    case ModelId::VX500U004: return std::make_unique<TVX500U004>(c);
    case ModelId::KRM: return std::make_unique<TKRM>(c);
    case ModelId::Tarsel: return std::make_unique<TTarsel>(c);
    case ModelId::TarselPT: return std::make_unique<TTarselPT>(c);
    case ModelId::Tarsel8A: return std::make_unique<TTarsel8A>(c);
    case ModelId::Tarsel8B: return std::make_unique<TTarsel8B>(c);
    case ModelId::Tarsel8C: return std::make_unique<TTarsel8C>(c);
    case ModelId::Tarsel9: return std::make_unique<TTarsel9>(c);
    case ModelId::TarselIMP: return std::make_unique<TTarselIMP>(c);
    case ModelId::Orvino: return std::make_unique<TOrvino>(c);
    case ModelId::Orvino34: return std::make_unique<TOrvino34>(c);
    case ModelId::OrvinoTech: return std::make_unique<TOrvinoTech>(c);
    case ModelId::LumedaA: return std::make_unique<TLumedaA>(c);
    case ModelId::LumedaN: return std::make_unique<TLumedaN>(c);
    case ModelId::LumedaPT: return std::make_unique<TLumedaPT>(c);
    case ModelId::Kestra: return std::make_unique<TKestra>(c);
    case ModelId::BUKTarsel: return std::make_unique<TBUKTarsel>(c);
  }
  return nullptr;
}

int TDeviceCatalogue::BuildCatalogue() {
  devices_.clear();
  for (const ModelInfo& info : modelTable()) {
    std::unique_ptr<TDevices> device = createDevice(info.id, context_);
    device->PictureIndex = info.picture;
    devices_.push_back(std::move(device));
  }
  return count();
}

TDevices* TDeviceCatalogue::at(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return devices_[static_cast<std::size_t>(index)].get();
}

int TDeviceCatalogue::indexOfClassName(const QString& className) const {
  for (int i = 0; i < count(); ++i)
    if (devices_[static_cast<std::size_t>(i)]->ClassName() == className) return i;
  return -1;
}

int GetTypeDevicesOfFile(const TDeviceCatalogue& catalogue, const QString& fileName) {
  const ProfileFile file = ProfileFile::read(fileName).value_or(ProfileFile{});
  return catalogue.indexOfClassName(file.readString(kSectionDevices, kKeyType, QStringLiteral("NonType")));
}

}  // namespace quellor
