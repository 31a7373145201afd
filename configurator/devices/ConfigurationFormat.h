#pragma once
// What each model stores in its configuration file: the keys of the "MEMORY"
// section in writing order, the image byte each key stands for, the value a
// reader takes when a key is missing, and the few model-specific entries of
// the "DEVICES" section.
#include "MemoryImage.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace quellor {

struct ConfigKey {
  QString name;           // "$2F20", or "$0018*2" for the low byte of program word 0x18
  std::uint16_t address;  // byte offset into the image part
  std::uint8_t mask = 0xFF;  // a masked key carries only these bits of its byte
};

enum class ReaderDefault {
  Constant,     // a missing key gives defaultValue
  CurrentByte,  // a missing key leaves the image byte as it is
};

enum class MemorySection {
  Keys,        // one key per stored byte
  MarkerOnly,  // models without parameters: the marker key with 0
  None,        // no "MEMORY" section at all
};

struct ConfigurationFormat {
  ImagePart part = ImagePart::Rom;
  std::vector<ConfigKey> writeKeys;
  std::vector<ConfigKey> extraReadKeys;  // read after writeKeys, never written
  ReaderDefault readerDefault = ReaderDefault::Constant;
  std::uint8_t defaultValue = 0;
  bool storesName = true;             // "Name" is read back into Key ("-1" when missing)
  bool storesDetectorsApollo = false;
  MemorySection memory = MemorySection::Keys;
};

inline const QString kSectionDevices = QStringLiteral("DEVICES");
inline const QString kSectionMemory = QStringLiteral("MEMORY");
inline const QString kKeyName = QStringLiteral("Name");
inline const QString kKeyType = QStringLiteral("Type");
inline const QString kKeyDetectorsApollo = QStringLiteral("DetectorsApollo");
inline const QString kMarkerKey = QStringLiteral("Нет изменяемых параметров");

// "$" + four upper-case hexadecimal digits.
QString addressKey(std::uint16_t address);
// "$" + four upper-case hexadecimal digits of the word address + "*2".
QString wordAddressKey(std::uint16_t word);

// Builds key lists from ranges ("first to last, ascending"), single byte
// addresses and program-word addresses, in the order given.
class KeyList {
 public:
  KeyList& range(std::uint16_t first, std::uint16_t last);
  KeyList& bytes(std::initializer_list<std::uint16_t> addresses);
  // Program words: the key "$WWWW*2" stands for byte 2 * word; the key of
  // maskedWord carries only the bits of mask.
  KeyList& words(std::initializer_list<std::uint16_t> words, std::uint16_t maskedWord = 0, std::uint8_t mask = 0xFF);
  std::vector<ConfigKey> take() { return std::move(keys_); }

 private:
  std::vector<ConfigKey> keys_;
};

// A format of the "MEMORY" keys given, read with defaults as given.
ConfigurationFormat keyFormat(std::vector<ConfigKey> keys, std::uint8_t defaultValue,
                              ReaderDefault readerDefault = ReaderDefault::Constant);
// The format of a model without parameters: only "Name" and "Type", and the
// "MEMORY" section as given.
ConfigurationFormat formatWithoutParameters(MemorySection memory);

}  // namespace quellor
