/*
 * Reads and writes the two Orvino byte encodings; each one works on a single byte of the image
 * through byteAt.
 */
#include "OrvinoEncodings.h"

#include "Encodings.h"
#include "ItemLists.h"
#include "RefusalTexts.h"

#include <QRegularExpression>

namespace quellor {

// --- LoopPattern ---------------------------------------------------------------

std::uint8_t LoopPattern::pattern(const Bytes& bytes) const {
  // Loop 2 is shifted right first, so a byte 0xAA reads as (0xAA >> 1) & 0x55 = 0x55.
  return static_cast<std::uint8_t>((byteAt(bytes, address) >> (loop - 1)) & kLoopBits);
}

QString LoopPattern::show(const Bytes& bytes) const {
  const std::uint8_t p = pattern(bytes);
  // The first item whose pattern matches wins; items.value gives an empty text when the item list
  // is shorter than patterns.
  for (std::size_t i = 0; i < patterns.size(); ++i)
    if (patterns[i] == p) return items.value(static_cast<qsizetype>(i));
  return {};
}

SetResult LoopPattern::write(Bytes& bytes, const QString& value) const {
  std::uint8_t p = otherPattern;
  const qsizetype index = items.indexOf(value);
  // An index past the end of patterns falls back to otherPattern, just as an unknown text does.
  if (index >= 0 && static_cast<std::size_t>(index) < patterns.size()) p = patterns[static_cast<std::size_t>(index)];
  std::uint8_t& byte = byteAt(bytes, address);
  const int shift = loop - 1;
  const auto own = static_cast<std::uint8_t>(kLoopBits << shift);
  // For loop 2, pattern 0x01 and byte 0x01, own is 0xAA, so the result is 0x02 | 0x01 = 0x03.
  byte = static_cast<std::uint8_t>(((p & kLoopBits) << shift) | (byte & ~own));
  return SetResult::ok();
}

// --- MaskedNumber --------------------------------------------------------------

QStringList MaskedNumber::items() const { return numberItems(lo, hi); }

QString MaskedNumber::show(const Bytes& bytes) const {
  const int shown = byteAt(bytes, address) & mask;
  // A byte 0x80 under mask 0x7F gives 0, which shows as lo.
  return QString::number(shown == 0 ? lo : shown);
}

SetResult MaskedNumber::write(Bytes& bytes, const QString& value) const {
  if (strict) {
    // The expression is compiled once and shared by all calls.
    static const QRegularExpression form(QStringLiteral("^[\\s]*[\\d]{1,2}[\\s]*$"));
    const std::optional<int> number = decimalValue(value);
    if (!form.match(value).hasMatch() || !number || *number < lo || *number > hi)
      return SetResult::refused(refusal::wrongForm());
    byteAt(bytes, address) = static_cast<std::uint8_t>(*number);
    return SetResult::ok();
  }
  SetResult result;
  // The byte changes only when byteValue yields a number; otherwise the result is returned as
  // byteValue left it.
  if (const auto number = byteValue(value, result)) byteAt(bytes, address) = *number;
  return result;
}

}  // namespace quellor
