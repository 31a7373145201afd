#pragma once
// The encodings of the KRM keypad's EEPROM bytes that the shared byte
// encodings do not cover: four-digit codes held as BCD digits in two bytes
// (high byte first), one partition bit of a user's 32-bit rights word, and
// the keypad address with its two copies in 0xF6 and 0xF7.
#include "Encodings.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quellor::krm {

// The number of a code as typed: one to four decimal digits, blanks around
// them allowed; nothing for any other text.
std::optional<int> codeNumber(const QString& value);

struct BcdCode {
  enum class Shown {
    Number,  // the code as a decimal number ("815" for 0815)
    Digits,  // the four digits as stored ("0815")
  };
  std::uint16_t address;  // the high byte; the low byte follows it
  Shown shown;

  std::uint16_t word(const Bytes& bytes) const;
  // The code's number; nothing when a digit of the word is above 9.
  std::optional<int> number(const Bytes& bytes) const;
  // A word with a digit above 9 (a damaged file) shows its four hexadecimal
  // digits, so that the damage can be seen and typed over.
  QString show(const Bytes& bytes) const;
  // Stores number (0..9999) as four BCD digits, short numbers with leading zeros.
  void store(Bytes& bytes, int number) const;
};

// Bit k - 1 of the 32-bit little-endian word at address: partition k of a user.
struct PartitionBit {
  std::uint16_t address;  // the word's least significant byte
  int partition;          // 1..32

  QString show(const Bytes& bytes) const;
  // "1" sets the bit, any other text clears it.
  void write(Bytes& bytes, const QString& value) const;
};

// The keypad address 1..4: 0xF7 holds 0x60 | (address - 1); 0xF6 holds
// address - 1 in bits 0-1 and a set bit 2, keeps bits 6-7 and has bits 3-5
// cleared.
struct KeypadAddress {
  static constexpr std::uint16_t kFlags = 0xF6;
  static constexpr std::uint16_t kAddress = 0xF7;

  static QStringList items();
  // The item of the address in 0xF7; empty unless its upper nibble is 6 and
  // its lower nibble names one of the four addresses.
  QString show(const Bytes& bytes) const;
  // Refused with the wrong-form text unless value is one of 1 to 4.
  SetResult write(Bytes& bytes, const QString& value) const;
};

}  // namespace quellor::krm
