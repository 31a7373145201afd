#include "ReadImage.h"

#include "ConfigurationFormat.h"
#include "DeviceCatalogue.h"
#include "Devices.h"
#include "FactoryImageStore.h"
#include "ModelCatalogue.h"

#include <algorithm>
#include <stdexcept>

namespace quellor {
namespace {

// ROM bytes that the Orvino panel's Apollo option replaces: the option is a
// file entry, not a key, but what it changes is the configuration's.
constexpr std::uint16_t kApolloBytes[] = {0x32, 0x34, 0x36, 0x38};

bool uniform(const std::vector<std::uint8_t>& bytes, std::uint8_t value) {
  return std::all_of(bytes.begin(), bytes.end(), [value](std::uint8_t b) { return b == value; });
}

bool fitsModel(ModelId id, const MemoryImage& image) {
  const FamilyInfo& f = familyInfo(modelInfo(id).family);
  return image.rom.size() == f.romSize && image.eep.size() == f.eepSize;
}

}  // namespace

ParameterArea fileArea(ModelId id) {
  const FamilyInfo& family = familyInfo(modelInfo(id).family);
  ParameterArea area{std::vector<std::uint8_t>(family.romSize, 0), std::vector<std::uint8_t>(family.eepSize, 0)};
  const ConfigurationFormat& format = configurationFormat(id);
  std::vector<std::uint8_t>& part = format.part == ImagePart::Rom ? area.rom : area.eep;
  for (const std::vector<ConfigKey>* keys : {&format.writeKeys, &format.extraReadKeys})
    for (const ConfigKey& key : *keys) part.at(key.address) |= key.mask;
  if (format.storesDetectorsApollo)
    for (const std::uint16_t a : kApolloBytes) area.rom.at(a) = 0xFF;
  return area;
}

ParameterArea parameterArea(ModelId id) {
  ParameterArea area = fileArea(id);
  const ParameterArea& rules = ruleFootprint(id).area();
  for (const ImagePart p : {ImagePart::Rom, ImagePart::Eep})
    for (std::size_t a = 0; a < area.part(p).size(); ++a) area.part(p)[a] |= rules.bits(p, a);
  return area;
}

bool isEmptyChip(const MemoryImage& image) { return uniform(image.rom, 0xFF) || uniform(image.rom, 0x00); }

std::optional<MemoryImage> factoryImage(ModelId id, const FactoryImageStore& images) {
  // A device object without a prompt loads quietly.
  const std::unique_ptr<TDevices> device = createDevice(id, DeviceContext{nullptr, &images, nullptr});
  if (device->LoadFactoryImage() < 0) return std::nullopt;
  return device->Image;
}

bool sameFirmware(ModelId id, const MemoryImage& a, const MemoryImage& b) {
  if (!fitsModel(id, a) || !fitsModel(id, b)) return false;
  // The firmware is the program memory; the EEPROM holds data that the
  // device itself may change.
  const std::vector<std::uint8_t> mask = parameterArea(id).rom;
  for (std::size_t i = 0; i < a.rom.size(); ++i)
    if ((a.rom[i] & ~mask[i] & 0xFF) != (b.rom[i] & ~mask[i] & 0xFF)) return false;
  return true;
}

ReadVerdict judgeReadImage(ModelId id, const MemoryImage& read, const FactoryImageStore& images) {
  if (isEmptyChip(read)) return ReadVerdict::Empty;
  const std::optional<MemoryImage> factory = factoryImage(id, images);
  if (!factory) return ReadVerdict::NoFactoryImage;
  return sameFirmware(id, read, *factory) ? ReadVerdict::FactoryFirmware : ReadVerdict::OtherFirmware;
}

bool distinctFirmware(ModelId id, const FactoryImageStore& images) {
  const std::optional<FactoryImage> rom = images.find(QString::fromLatin1(modelInfo(id).romImage));
  if (!rom) return false;
  if (!rom->placeholder) return true;
  const std::optional<MemoryImage> own = factoryImage(id, images);
  if (!own) return false;
  const ChipKind chip = familyInfo(modelInfo(id).family).chip;
  for (const ModelInfo& m : modelTable()) {
    if (m.id == id || familyInfo(m.family).chip != chip || !fitsModel(m.id, *own)) continue;
    const std::optional<MemoryImage> other = factoryImage(m.id, images);
    if (other && sameFirmware(id, *own, *other)) return false;
  }
  return true;
}

namespace {

bool matches(ModelId id, const MemoryImage& read, const FactoryImageStore& images) {
  const std::optional<MemoryImage> factory = factoryImage(id, images);
  return factory && sameFirmware(id, read, *factory) && distinctFirmware(id, images);
}

}  // namespace

std::vector<ModelId> matchingModels(ChipKind chip, const MemoryImage& read, const FactoryImageStore& images) {
  std::vector<ModelId> matching;
  for (const ModelInfo& m : modelTable())
    if (familyInfo(m.family).chip == chip && fitsModel(m.id, read) && matches(m.id, read, images))
      matching.push_back(m.id);
  return matching;
}

std::vector<ModelId> candidateModels(ChipKind chip, const MemoryImage& read, const FactoryImageStore& images) {
  std::vector<ModelId> matching, others;
  for (const ModelInfo& m : modelTable()) {
    if (familyInfo(m.family).chip != chip || !fitsModel(m.id, read)) continue;
    (matches(m.id, read, images) ? matching : others).push_back(m.id);
  }
  matching.insert(matching.end(), others.begin(), others.end());
  return matching;
}

void adoptReadImage(TDevices& device, const MemoryImage& read, const FactoryImageStore& images) {
  if (!fitsModel(device.id(), read)) throw std::invalid_argument("read image does not have the model's sizes");
  device.Image = read;
  if (auto* orvino = dynamic_cast<TOrvino*>(&device); orvino && device.format().storesDetectorsApollo) {
    // The option is on when the panel's detector timing is not the factory's.
    const std::optional<MemoryImage> factory = factoryImage(device.id(), images);
    bool changed = false;
    for (const std::uint16_t a : kApolloBytes) changed = changed || (factory && factory->rom[a] != read.rom[a]);
    orvino->DetectorsApollo = changed ? 1 : 0;
  }
  device.Modified = true;
}

}  // namespace quellor
