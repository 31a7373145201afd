#include "ConfigurationFormat.h"

#include <array>
#include <initializer_list>

namespace quellor {

QString addressKey(std::uint16_t address) {
  return QStringLiteral("$%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

QString wordAddressKey(std::uint16_t word) { return addressKey(word) + QStringLiteral("*2"); }

namespace {

// Builds key lists from ranges ("first to last, ascending"), single byte
// addresses and program-word addresses, in the order given.
class KeyList {
 public:
  KeyList& range(std::uint16_t first, std::uint16_t last) {
    for (unsigned a = first; a <= last; ++a) bytes({static_cast<std::uint16_t>(a)});
    return *this;
  }
  KeyList& bytes(std::initializer_list<std::uint16_t> addresses) {
    for (const std::uint16_t a : addresses) keys_.push_back({addressKey(a), a});
    return *this;
  }
  KeyList& words(std::initializer_list<std::uint16_t> words, std::uint16_t maskedWord = 0,
                 std::uint8_t mask = 0xFF) {
    for (const std::uint16_t w : words)
      keys_.push_back({wordAddressKey(w), static_cast<std::uint16_t>(2 * w),
                       w == maskedWord ? mask : std::uint8_t{0xFF}});
    return *this;
  }
  std::vector<ConfigKey> take() { return std::move(keys_); }

 private:
  std::vector<ConfigKey> keys_;
};

ConfigurationFormat tarselFormat(std::vector<ConfigKey> keys) {
  ConfigurationFormat f;
  f.writeKeys = std::move(keys);
  f.readerDefault = ReaderDefault::Constant;
  f.defaultValue = 0;
  f.storesName = false;  // the Tarsel readers read "Name" and "Type" and ignore them
  return f;
}

ConfigurationFormat tarselSmokeFormat() {
  return tarselFormat(KeyList()
                          .range(0x2F01, 0x2F1F)
                          .bytes({0x2F20, 0x2F31, 0x2F52, 0x2F53, 0x2F54, 0x2F55, 0x2F56, 0x2F57, 0x2F58,
                                  0x2F59, 0x2F5A, 0x2F5B, 0x2F5C, 0x2F5D})
                          .take());
}

ConfigurationFormat orvinoFormat(std::vector<ConfigKey> keys, ReaderDefault readerDefault,
                                 std::uint8_t defaultValue) {
  ConfigurationFormat f;
  f.writeKeys = std::move(keys);
  f.readerDefault = readerDefault;
  f.defaultValue = defaultValue;
  return f;
}

ConfigurationFormat lumedaFormat(std::vector<ConfigKey> keys) {
  ConfigurationFormat f;
  f.writeKeys = std::move(keys);
  f.defaultValue = 255;
  return f;
}

ConfigurationFormat vx500ParameterFormat() {
  ConfigurationFormat f;
  f.writeKeys = KeyList().words({0x43, 0x44, 0x45}).take();
  f.defaultValue = 255;
  return f;
}

ConfigurationFormat withoutParameters(MemorySection memory) {
  ConfigurationFormat f;
  f.memory = memory;
  return f;
}

std::array<ConfigurationFormat, kModelCount> buildFormats() {
  std::array<ConfigurationFormat, kModelCount> formats;
  auto at = [&formats](ModelId id) -> ConfigurationFormat& { return formats[static_cast<std::size_t>(id)]; };

  at(ModelId::VX500P001) = vx500ParameterFormat();
  at(ModelId::VX500P002) = vx500ParameterFormat();
  for (ModelId id : {ModelId::VX500P003, ModelId::VX500U001, ModelId::VX500U002, ModelId::VX500U003,
                     ModelId::VX500U004})
    at(id) = withoutParameters(MemorySection::MarkerOnly);

  // The KRM keys address its EEP image; 0xF4, 0xF5 and 0xF8..0xFD are never stored.
  ConfigurationFormat& krm = at(ModelId::KRM);
  krm.part = ImagePart::Eep;
  krm.writeKeys = KeyList().bytes({0x00FE, 0x00FF}).range(0x0000, 0x003F).range(0x0040, 0x00F3)
                      .bytes({0x00F7, 0x00F6}).take();
  krm.defaultValue = 255;

  at(ModelId::Tarsel) = tarselFormat(KeyList().range(0x2E80, 0x2F73).take());
  at(ModelId::TarselPT) = tarselFormat(KeyList()
                                           .bytes({0x2F20, 0x2F27, 0x2F28, 0x2F29, 0x2F2A, 0x2F2B, 0x2F34,
                                                   0x2F3A, 0x2F3B, 0x2F3C, 0x2F3D, 0x2F52, 0x2F53, 0x2F56,
                                                   0x2F57, 0x2F6E})
                                           .take());
  for (ModelId id : {ModelId::Tarsel8A, ModelId::Tarsel8B, ModelId::Tarsel8C, ModelId::Tarsel9})
    at(id) = tarselSmokeFormat();
  at(ModelId::TarselIMP) = tarselFormat(KeyList().range(0x2E80, 0x2F6D).take());
  at(ModelId::BUKTarsel) = tarselFormat(KeyList()
                                            .bytes({0x2F20, 0x2F31, 0x2F52, 0x2F53, 0x2F54, 0x2F55, 0x2F56,
                                                    0x2F57, 0x2F58, 0x2F59, 0x2F5A, 0x2F5B, 0x2F5C, 0x2F5D,
                                                    0x2E80, 0x2E81, 0x2E82, 0x2E83})
                                            .take());

  // Orvino keys are program-word addresses; "$004C*2" carries only some bits
  // of ROM byte 0x98.
  ConfigurationFormat& orvino = at(ModelId::Orvino);
  orvino = orvinoFormat(KeyList()
                            .words({0x18, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x2F, 0x30, 0x24, 0x25,
                                    0x31, 0x32, 0x26, 0x27, 0x33, 0x34, 0x28, 0x29, 0x2A, 0x2C, 0x2D, 0x2E,
                                    0x37, 0x39, 0x35, 0x38, 0x3A, 0x36, 0x2B, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
                                    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x4A, 0x4B, 0x4D, 0x4C},
                                   0x4C, 0x01)
                            .take(),
                        ReaderDefault::CurrentByte, 0);
  orvino.extraReadKeys = KeyList().words({0x19, 0x1A, 0x1B, 0x1C}).take();
  orvino.storesDetectorsApollo = true;
  at(ModelId::Orvino34) = orvinoFormat(KeyList()
                                           .words({0x18, 0x21, 0x22, 0x23, 0x2F, 0x30, 0x24, 0x25, 0x31, 0x32,
                                                   0x26, 0x27, 0x33, 0x34, 0x28, 0x2C, 0x37, 0x38, 0x2B, 0x41,
                                                   0x43, 0x44, 0x45, 0x4C},
                                                  0x4C, 0x05)
                                           .take(),
                                       ReaderDefault::CurrentByte, 0);
  at(ModelId::OrvinoTech) = orvinoFormat(KeyList()
                                             .words({0x18, 0x21, 0x22, 0x23, 0x30, 0x24, 0x25, 0x32, 0x26, 0x27,
                                                     0x34, 0x28, 0x2C, 0x2D, 0x38, 0x3A, 0x2B, 0x41, 0x43, 0x45})
                                             .take(),
                                         ReaderDefault::Constant, 255);

  at(ModelId::LumedaA) = lumedaFormat(KeyList().range(0x0054, 0x088D).range(0x0942, 0x0989).take());
  at(ModelId::LumedaPT) = lumedaFormat(KeyList().range(0x0054, 0x088D).range(0x0942, 0x0989).take());
  at(ModelId::LumedaN) = lumedaFormat(KeyList().range(0x3F8A, 0x3FA5).take());

  at(ModelId::Kestra) = withoutParameters(MemorySection::None);
  return formats;
}

}  // namespace

const ConfigurationFormat& configurationFormat(ModelId id) {
  static const std::array<ConfigurationFormat, kModelCount> kFormats = buildFormats();
  return kFormats[static_cast<std::size_t>(id)];
}

}  // namespace quellor
