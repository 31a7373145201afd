#pragma once
// The device model classes. Every model owns its memory image and knows four
// operations, in this slot order: fill the image from its factory image, lay a
// configuration file over it, write the configuration file, program the
// device. The model differences (keys, images, sizes, file format) are the
// fields of the model's row (ModelInfo); a family's class gives its models
// their common behaviour, and an object knows the row it was made for.
#include "ConfigurationFormat.h"
#include "DeviceContext.h"
#include "DeviceModelTable.h"
#include "MemoryImage.h"

#include "core/Result.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace quellor {

inline const QString kDefaultFileName = QStringLiteral("default.xxx");

// Result of LoadFactoryImage when the ROM image cannot be loaded.
inline constexpr std::int32_t kFactoryImageNotLoadable = -10;
// Result of ProgramDevice when the program runs without a programming driver.
inline constexpr std::int32_t kProgrammingUnavailable = -4;

// Result of SaveConfiguration when the configuration file cannot be written;
// saveConfigurationFile says why. The configuration stays modified.
inline constexpr std::int32_t kConfigurationNotWritable = -2;

// The message for a configuration file that cannot be written: "Не могу
// записать в FILE", then the reason, when it is known ("нет места на диске"),
// on a line of its own.
QString configurationWriteMessage(const QString& fileName, const QString& reason = {});

class TDevicesAbstract {
 public:
  virtual ~TDevicesAbstract() = default;
};

class TDevices : public TDevicesAbstract {
 public:
  QString Key;
  QString Caption;
  QString FileName = kDefaultFileName;
  bool IsOpen = false;
  std::int32_t PictureIndex = 0;
  bool Modified = true;
  MemoryImage Image;

  virtual std::int32_t LoadFactoryImage() = 0;
  virtual std::int32_t LoadConfiguration() = 0;
  virtual std::int32_t SaveConfiguration() = 0;
  virtual std::int32_t ProgramDevice(suite::ProgressSink& progress, std::int32_t port) = 0;

  const ModelInfo& info() const { return *info_; }
  ModelId id() const { return info_->id; }
  QString ClassName() const { return QString::fromLatin1(info_->className); }
  const FamilyInfo& family() const { return familyInfo(info_->family); }
  const ConfigurationFormat& format() const { return info_->format; }
  const DeviceContext& context() const { return context_; }
  // True when a part of the memory image came from a placeholder image.
  bool UsesPlaceholderImage() const { return placeholderImage_; }
  // The text of a new configuration file holding only this configuration,
  // as SaveConfiguration writes it into a file that is not there yet.
  QByteArray newConfigurationBytes() const;
  // Writes the configuration into FileName, keeping the keys of the file that
  // this model does not write; a file that exists but cannot be read is not
  // overwritten. On failure, configurationWriteMessage for the user.
  suite::Result<void> saveConfigurationFile() const;

 protected:
  TDevices(const DeviceContext& context, const ModelInfo& row);

  // The shared implementations the families' slots run.
  std::int32_t loadFactoryImages();
  std::int32_t loadConfigurationFile();
  std::int32_t programWithDriver(suite::ProgressSink& progress, std::int32_t port);

  // Extra "DEVICES" entries of a family; none by default.
  virtual void readDeviceEntries(const class ProfileFile&) {}
  virtual void writeDeviceEntries(class ProfileFile&) const {}

 private:
  void writeConfiguration(class ProfileFile& file) const;
  bool loadImagePart(const char* name, ImagePart part);

  const ModelInfo* info_;
  DeviceContext context_;
  bool placeholderImage_ = false;
};

// --- Family classes -----------------------------------------------------------

// A model object whose four slots run the shared implementations over its row.
class TModelDevice : public TDevices {
 public:
  TModelDevice(const DeviceContext& c, const ModelInfo& row) : TDevices(c, row) {}
  std::int32_t LoadFactoryImage() override { return loadFactoryImages(); }
  std::int32_t LoadConfiguration() override { return loadConfigurationFile(); }
  std::int32_t SaveConfiguration() override { return saveConfigurationFile() ? 0 : kConfigurationNotWritable; }
  std::int32_t ProgramDevice(suite::ProgressSink& p, std::int32_t port) override {
    return programWithDriver(p, port);
  }
};

// The class of each family; a model of it is an object of the class made for
// the model's row (the model's own class name is its row's className).
class TKRM final : public TModelDevice { using TModelDevice::TModelDevice; };
class TTarsel final : public TModelDevice { using TModelDevice::TModelDevice; };
class TLumeda final : public TModelDevice { using TModelDevice::TModelDevice; };
class TVX500 final : public TModelDevice { using TModelDevice::TModelDevice; };
class TKestra final : public TModelDevice { using TModelDevice::TModelDevice; };

class TOrvino final : public TModelDevice {
 public:
  using TModelDevice::TModelDevice;

  // The Apollo-detectors option (a "DEVICES" entry of TOrvino files) and the
  // factory values of ROM bytes 0x32, 0x34, 0x36 and 0x38 that it replaces.
  std::uint8_t DetectorsApollo = 0;
  std::array<std::uint8_t, 4> FactoryWords{};

 protected:
  void readDeviceEntries(const ProfileFile& file) override;
  void writeDeviceEntries(ProfileFile& file) const override;
};

// The makeDevice of a row whose models are objects of Family.
template <class FamilyClass>
std::unique_ptr<TDevices> makeDevice(const DeviceContext& c, const ModelInfo& row) {
  return std::make_unique<FamilyClass>(c, row);
}

}  // namespace quellor
