#include "Devices.h"

#include "FactoryImageStore.h"
#include "ProfileFile.h"

#include <algorithm>

namespace quellor {

QString configurationWriteMessage(const QString& fileName, const QString& reason) {
  const QString message = QStringLiteral("Не могу записать в %1").arg(fileName);
  return reason.isEmpty() ? message : message + QStringLiteral("\rПричина: ") + reason + u'.';
}

TDevices::TDevices(const DeviceContext& context, const ModelInfo& row)
    : Image(familyInfo(row.family).romSize, familyInfo(row.family).eepSize),
      info_(&row),
      context_(context) {
  Key = QString::fromUtf8(info_->key);
  Caption = QString::fromUtf8(info_->caption);
}

bool TDevices::loadImagePart(const char* name, ImagePart part) {
  if (!context_.images) return false;
  const std::optional<FactoryImage> image = context_.images->find(QString::fromLatin1(name));
  if (!image) return false;
  std::vector<std::uint8_t>& target = Image.part(part);
  // Copied to the start of its part; a longer image is cut at the part's size,
  // a shorter one leaves the rest of the part as it was.
  const auto count = std::min<std::size_t>(target.size(), static_cast<std::size_t>(image->bytes.size()));
  std::copy_n(reinterpret_cast<const std::uint8_t*>(image->bytes.constData()), count, target.begin());
  placeholderImage_ = placeholderImage_ || image->placeholder;
  return true;
}

std::int32_t TDevices::loadFactoryImages() {
  const QString prefix = QStringLiteral("Невозможно загрузить заводскую прошивку, ");
  if (info_->eepImage && !loadImagePart(info_->eepImage, ImagePart::Eep) && context_.prompt)
    context_.prompt->error(prefix + QStringLiteral("EEP"));
  if (!loadImagePart(info_->romImage, ImagePart::Rom)) {
    if (context_.prompt) context_.prompt->error(prefix + QString::fromLatin1(info_->romImageLabel));
    return kFactoryImageNotLoadable;
  }
  return 0;
}

std::int32_t TDevices::loadConfigurationFile() {
  // A file that cannot be read behaves as an empty one: every key takes the
  // model's default.
  const ProfileFile file = ProfileFile::read(FileName).value_or(ProfileFile{});
  const ConfigurationFormat& f = format();
  if (f.storesName) Key = file.readString(kSectionDevices, kKeyName, QStringLiteral("-1"));
  readDeviceEntries(file);
  if (f.memory != MemorySection::Keys) return 0;

  std::vector<std::uint8_t>& part = Image.part(f.part);
  auto apply = [&](const ConfigKey& key) {
    std::uint8_t& byte = part.at(key.address);
    const qint32 fallback = f.readerDefault == ReaderDefault::Constant ? f.defaultValue : byte;
    const auto value = static_cast<std::uint8_t>(file.readInteger(kSectionMemory, key.name, fallback));
    byte = static_cast<std::uint8_t>((byte & ~key.mask) | (value & key.mask));
  };
  for (const ConfigKey& key : f.writeKeys) apply(key);
  for (const ConfigKey& key : f.extraReadKeys) apply(key);
  return 0;
}

suite::Result<void> TDevices::saveConfigurationFile() const {
  // Keys of the file that this model does not write are kept, so the file is
  // read first; one that exists but cannot be read is not overwritten.
  suite::Result<ProfileFile> file = ProfileFile::read(FileName);
  if (!file) return suite::failure(configurationWriteMessage(FileName, file.message()));

  writeConfiguration(*file);
  if (const suite::WriteResult saved = file->save(FileName); !saved.ok())
    return suite::failure(configurationWriteMessage(FileName, saved.reason));
  return {};
}

void TDevices::writeConfiguration(ProfileFile& file) const {
  const ConfigurationFormat& f = format();
  file.writeString(kSectionDevices, kKeyName, Key);
  file.writeString(kSectionDevices, kKeyType, ClassName());
  writeDeviceEntries(file);
  if (f.memory == MemorySection::Keys) {
    const std::vector<std::uint8_t>& part = Image.part(f.part);
    for (const ConfigKey& key : f.writeKeys)
      file.writeString(kSectionMemory, key.name, QString::number(part.at(key.address) & key.mask));
  } else if (f.memory == MemorySection::MarkerOnly) {
    file.writeString(kSectionMemory, kMarkerKey, QStringLiteral("0"));
  }
}

QByteArray TDevices::newConfigurationBytes() const {
  ProfileFile file;
  writeConfiguration(file);
  return file.toBytes();
}

std::int32_t TDevices::programWithDriver(suite::ProgressSink& progress, std::int32_t port) {
  if (!context_.programmer) return kProgrammingUnavailable;
  return context_.programmer->program(info_->family, Image, placeholderImage_, progress, port);
}

void TOrvino::readDeviceEntries(const ProfileFile& file) {
  // The option is on for any nonzero number; cutting it to a byte first
  // would turn 256 into "off".
  if (format().storesDetectorsApollo)
    DetectorsApollo = file.readInteger(kSectionDevices, kKeyDetectorsApollo, 0) != 0 ? 1 : 0;
}

void TOrvino::writeDeviceEntries(ProfileFile& file) const {
  if (format().storesDetectorsApollo)
    file.writeString(kSectionDevices, kKeyDetectorsApollo, QString::number(DetectorsApollo));
}

}  // namespace quellor
