#pragma once
// Two encodings of the Orvino panels' bytes that the shared ones do not
// cover: the loop-type byte that two loops share, and a number shown through
// a mask with 0 standing for the first item (the panel's address and counts
// that the firmware reads as at least 1). A row holds either of them in an
// Encoding, as a FamilyEncoding.
#include "Encodings.h"
#include "SetResult.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace quellor {

// Loop 1 or 2 of a byte that holds two loops' types interleaved: loop n owns
// bits n-1, n+1, n+3 and n+5, read as the pattern of bits 0, 2, 4 and 6
// (loop 2 shifted right by one). Item i stands for patterns[i]. A pattern
// that no item has shows no value; storing any text that is not an item
// stores otherPattern. Storing replaces the loop's four bits and keeps the
// other loop's.
struct LoopPattern {
  std::uint16_t address;
  int loop;
  QStringList items;
  std::vector<std::uint8_t> patterns;
  std::uint8_t otherPattern;

  static constexpr std::uint8_t kLoopBits = 0x55;  // the bits of loop 1

  std::uint8_t pattern(const Bytes& bytes) const;
  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

// Items "lo" to "hi"; shown as the decimal text of (byte AND mask), a 0
// shown as "lo". Stores the decimal number of the value; with strict, only
// one or two digits (blanks around them allowed) within lo..hi are taken,
// anything else is refused with the wrong-form text.
struct MaskedNumber {
  std::uint16_t address;
  int lo;
  int hi;
  std::uint8_t mask = 0xFF;
  bool strict = false;

  QStringList items() const;
  QString show(const Bytes& bytes) const;
  SetResult write(Bytes& bytes, const QString& value) const;
};

}  // namespace quellor
