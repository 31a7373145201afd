/*
 * Builds the catalogue's device objects and looks them up. BuildCatalogue walks the model table in
 * order and makes one fresh object per row through that row's makeDevice, so catalogue index i
 * holds the model of table row i. A file's "Type" is turned back into an index by comparing class
 * names.
 */
#include "DeviceCatalogue.h"

#include "ModelCatalogue.h"
#include "ProfileFile.h"

namespace quellor {

std::unique_ptr<TDevices> createDevice(ModelId id, const DeviceContext& c) {
  const ModelInfo& row = modelInfo(id);
  return row.makeDevice(c, row);
}

int TDeviceCatalogue::BuildCatalogue() {
  // Clearing first drops the previous objects, so rebuilding never duplicates entries.
  devices_.clear();
  for (const ModelInfo& info : modelTable()) {
    std::unique_ptr<TDevices> device = createDevice(info.id, context_);
    device->PictureIndex = info.picture;
    devices_.push_back(std::move(device));
  }
  return count();
}

TDevices* TDeviceCatalogue::at(int index) const {
  // Any index outside 0..count()-1 gives nullptr instead of reaching into the vector.
  if (index < 0 || index >= count()) return nullptr;
  return devices_[static_cast<std::size_t>(index)].get();
}

int TDeviceCatalogue::indexOfClassName(const QString& className) const {
  for (int i = 0; i < count(); ++i)
    if (devices_[static_cast<std::size_t>(i)]->ClassName() == className) return i;
  return -1;
}

int GetTypeDevicesOfFile(const TDeviceCatalogue& catalogue, const QString& fileName) {
  // A missing or unreadable file reads as an empty profile, so the lookup falls back to the
  // "NonType" default.
  const ProfileFile file = ProfileFile::read(fileName).value_or(ProfileFile{});
  return catalogue.indexOfClassName(file.readString(kSectionDevices, kKeyType, QStringLiteral("NonType")));
}

}  // namespace quellor
