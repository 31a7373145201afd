#pragma once
// The device model classes. Every model owns its memory image and knows four
// operations, in this slot order: fill the image from its factory image, lay a
// configuration file over it, write the configuration file, program the
// device. The model differences (keys, images, sizes) are data in
// DeviceModelTable and ConfigurationFormat; the classes give them their names.
#include "ConfigurationFormat.h"
#include "DeviceContext.h"
#include "DeviceModelTable.h"
#include "MemoryImage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace quellor {

inline const QString kDefaultFileName = QStringLiteral("default.xxx");

// Result of LoadFactoryImage when the ROM image cannot be loaded.
inline constexpr std::int32_t kFactoryImageNotLoadable = -10;
// Result of ProgramDevice when the program runs without a programming driver.
inline constexpr std::int32_t kProgrammingUnavailable = -4;

// Raised when a configuration file cannot be written. The configuration stays
// modified.
class ConfigurationWriteError : public std::runtime_error {
 public:
  explicit ConfigurationWriteError(const QString& fileName, QString reason = {});
  // "Не могу записать в FILE".
  const QString& message() const { return message_; }
  // Why, when it is known ("нет места на диске"); may be empty.
  const QString& reason() const { return reason_; }
  // The message for the user: the message, then the reason on a line of its own.
  QString userText() const;

 private:
  QString message_;
  QString reason_;
};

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
  const ConfigurationFormat& format() const { return configurationFormat(info_->id); }
  const DeviceContext& context() const { return context_; }
  // True when a part of the memory image came from a placeholder image.
  bool UsesPlaceholderImage() const { return placeholderImage_; }
  // The text of a new configuration file holding only this configuration,
  // as SaveConfiguration writes it into a file that is not there yet.
  QByteArray newConfigurationBytes() const;

 protected:
  TDevices(const DeviceContext& context, ModelId id);

  // The shared implementations the families' slots run.
  std::int32_t loadFactoryImages();
  std::int32_t loadConfigurationFile();
  std::int32_t saveConfigurationFile();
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

// --- Family bases -----------------------------------------------------------

class TKRM : public TDevices {
 public:
  explicit TKRM(const DeviceContext& c) : TDevices(c, ModelId::KRM) {}
  std::int32_t LoadFactoryImage() override { return loadFactoryImages(); }
  std::int32_t LoadConfiguration() override { return loadConfigurationFile(); }
  std::int32_t SaveConfiguration() override { return saveConfigurationFile(); }
  std::int32_t ProgramDevice(suite::ProgressSink& p, std::int32_t port) override {
    return programWithDriver(p, port);
  }
};

class TTarsel : public TDevices {
 public:
  explicit TTarsel(const DeviceContext& c) : TTarsel(c, ModelId::Tarsel) {}
  std::int32_t LoadFactoryImage() override { return loadFactoryImages(); }
  std::int32_t LoadConfiguration() override { return loadConfigurationFile(); }
  std::int32_t SaveConfiguration() override { return saveConfigurationFile(); }
  std::int32_t ProgramDevice(suite::ProgressSink& p, std::int32_t port) override {
    return programWithDriver(p, port);
  }

 protected:
  TTarsel(const DeviceContext& c, ModelId id) : TDevices(c, id) {}
};

class TOrvino : public TDevices {
 public:
  explicit TOrvino(const DeviceContext& c) : TOrvino(c, ModelId::Orvino) {}
  std::int32_t LoadFactoryImage() override { return loadFactoryImages(); }
  std::int32_t LoadConfiguration() override { return loadConfigurationFile(); }
  std::int32_t SaveConfiguration() override { return saveConfigurationFile(); }
  std::int32_t ProgramDevice(suite::ProgressSink& p, std::int32_t port) override {
    return programWithDriver(p, port);
  }

  // The Apollo-detectors option (a "DEVICES" entry of TOrvino files) and the
  // factory values of ROM bytes 0x32, 0x34, 0x36 and 0x38 that it replaces.
  std::uint8_t DetectorsApollo = 0;
  std::array<std::uint8_t, 4> FactoryWords{};

 protected:
  TOrvino(const DeviceContext& c, ModelId id) : TDevices(c, id) {}
  void readDeviceEntries(const ProfileFile& file) override;
  void writeDeviceEntries(ProfileFile& file) const override;
};

class TLumeda : public TDevices {
 public:
  std::int32_t ProgramDevice(suite::ProgressSink& p, std::int32_t port) override {
    return programWithDriver(p, port);
  }
  static constexpr const char* kFamilyKey = "Lumeda";
  static constexpr const char* kFamilyCaption = "Люмеда";

 protected:
  TLumeda(const DeviceContext& c, ModelId id) : TDevices(c, id) {}
};

class TVX500 : public TDevices {
 public:
  std::int32_t ProgramDevice(suite::ProgressSink& p, std::int32_t port) override {
    return programWithDriver(p, port);
  }
  static constexpr const char* kFamilyKey = "VX500";
  static constexpr const char* kFamilyCaption = "VX500";

 protected:
  TVX500(const DeviceContext& c, ModelId id) : TDevices(c, id) {}
};

class TKestra : public TDevices {
 public:
  explicit TKestra(const DeviceContext& c) : TDevices(c, ModelId::Kestra) {}
  std::int32_t LoadFactoryImage() override { return loadFactoryImages(); }
  std::int32_t LoadConfiguration() override { return loadConfigurationFile(); }
  std::int32_t SaveConfiguration() override { return saveConfigurationFile(); }
  std::int32_t ProgramDevice(suite::ProgressSink& p, std::int32_t port) override {
    return programWithDriver(p, port);
  }
};

// --- Models that only differ in their data -------------------------------------

// A catalogue model of a family base: its own image names and file keys.
template <class Base, ModelId Id>
class DeviceModel : public Base {
 public:
  explicit DeviceModel(const DeviceContext& c) : Base(c, Id) {}
  std::int32_t LoadFactoryImage() override { return this->loadFactoryImages(); }
  std::int32_t LoadConfiguration() override { return this->loadConfigurationFile(); }
  std::int32_t SaveConfiguration() override { return this->saveConfigurationFile(); }
};

class TTarselPT final : public DeviceModel<TTarsel, ModelId::TarselPT> { using DeviceModel::DeviceModel; };
class TTarsel8A final : public DeviceModel<TTarsel, ModelId::Tarsel8A> { using DeviceModel::DeviceModel; };
class TTarsel8B final : public DeviceModel<TTarsel, ModelId::Tarsel8B> { using DeviceModel::DeviceModel; };
class TTarsel8C final : public DeviceModel<TTarsel, ModelId::Tarsel8C> { using DeviceModel::DeviceModel; };
class TTarsel9 final : public DeviceModel<TTarsel, ModelId::Tarsel9> { using DeviceModel::DeviceModel; };
class TTarselIMP final : public DeviceModel<TTarsel, ModelId::TarselIMP> { using DeviceModel::DeviceModel; };
class TBUKTarsel final : public DeviceModel<TTarsel, ModelId::BUKTarsel> { using DeviceModel::DeviceModel; };

class TOrvino34 final : public DeviceModel<TOrvino, ModelId::Orvino34> { using DeviceModel::DeviceModel; };
class TOrvinoTech final : public DeviceModel<TOrvino, ModelId::OrvinoTech> { using DeviceModel::DeviceModel; };

class TLumedaA final : public DeviceModel<TLumeda, ModelId::LumedaA> { using DeviceModel::DeviceModel; };
class TLumedaN final : public DeviceModel<TLumeda, ModelId::LumedaN> { using DeviceModel::DeviceModel; };
class TLumedaPT final : public DeviceModel<TLumeda, ModelId::LumedaPT> { using DeviceModel::DeviceModel; };

class TVX500P001 final : public DeviceModel<TVX500, ModelId::VX500P001> { using DeviceModel::DeviceModel; };
class TVX500P002 final : public DeviceModel<TVX500, ModelId::VX500P002> { using DeviceModel::DeviceModel; };
class TVX500P003 final : public DeviceModel<TVX500, ModelId::VX500P003> { using DeviceModel::DeviceModel; };
class TVX500U001 final : public DeviceModel<TVX500, ModelId::VX500U001> { using DeviceModel::DeviceModel; };
class TVX500U002 final : public DeviceModel<TVX500, ModelId::VX500U002> { using DeviceModel::DeviceModel; };
class TVX500U003 final : public DeviceModel<TVX500, ModelId::VX500U003> { using DeviceModel::DeviceModel; };
class TVX500U004 final : public DeviceModel<TVX500, ModelId::VX500U004> { using DeviceModel::DeviceModel; };

}  // namespace quellor
