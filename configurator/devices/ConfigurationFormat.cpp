#include "ConfigurationFormat.h"

namespace quellor {

QString addressKey(std::uint16_t address) {
  return QStringLiteral("$%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

QString wordAddressKey(std::uint16_t word) { return addressKey(word) + QStringLiteral("*2"); }

KeyList& KeyList::range(std::uint16_t first, std::uint16_t last) {
  for (unsigned a = first; a <= last; ++a) bytes({static_cast<std::uint16_t>(a)});
  return *this;
}

KeyList& KeyList::bytes(std::initializer_list<std::uint16_t> addresses) {
  for (const std::uint16_t a : addresses) keys_.push_back({addressKey(a), a});
  return *this;
}

KeyList& KeyList::words(std::initializer_list<std::uint16_t> words, std::uint16_t maskedWord, std::uint8_t mask) {
  for (const std::uint16_t w : words)
    keys_.push_back({wordAddressKey(w), static_cast<std::uint16_t>(2 * w), w == maskedWord ? mask : std::uint8_t{0xFF}});
  return *this;
}

ConfigurationFormat keyFormat(std::vector<ConfigKey> keys, std::uint8_t defaultValue, ReaderDefault readerDefault) {
  ConfigurationFormat f;
  f.writeKeys = std::move(keys);
  f.readerDefault = readerDefault;
  f.defaultValue = defaultValue;
  return f;
}

ConfigurationFormat formatWithoutParameters(MemorySection memory) {
  ConfigurationFormat f;
  f.memory = memory;
  return f;
}

}  // namespace quellor
