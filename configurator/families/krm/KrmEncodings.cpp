/*
 * Reads and writes the KRM keypad's EEPROM encodings in a byte image, with every byte reached
 * through byteAt. Typed codes are parsed to numbers, and BCD words are converted with BcdToBin and
 * BinToBcd. Partition rights are single bits of a little-endian word. The keypad address is
 * written to both of its bytes in one step.
 */
#include "KrmEncodings.h"

#include "BitHelpers.h"
#include "MapError.h"
#include "RefusalTexts.h"

#include <QRegularExpression>

namespace quellor::krm {

std::optional<int> codeNumber(const QString& value) {
  // ASCII digits only: the keypad has no other digits, and a number is read
  // from them alone.
  static const QRegularExpression kCode(QStringLiteral("\\A\\s*([0-9]{1,4})\\s*\\z"));
  // The \A and \z anchors make the whole text match, so "12a" or five digits give nothing.
  const QRegularExpressionMatch m = kCode.match(value);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toInt();
}

std::uint16_t BcdCode::word(const Bytes& bytes) const {
  // The high byte comes first: 0x08 at address and 0x15 at address + 1 give the word 0x0815.
  return static_cast<std::uint16_t>(byteAt(bytes, address) << 8 | byteAt(bytes, address + 1));
}

std::optional<int> BcdCode::number(const Bytes& bytes) const { return BcdToBin(word(bytes)); }

QString BcdCode::show(const Bytes& bytes) const {
  const std::uint16_t w = word(bytes);
  const std::optional<int> n = BcdToBin(w);
  // With Number shown, 0x0815 gives "815". A word with a digit above 9, such as 0xAB12, falls
  // through to "AB12" whatever shown is.
  if (shown == Shown::Number && n) return QString::number(*n);
  return QStringLiteral("%1").arg(w, 4, 16, QLatin1Char('0')).toUpper();
}

void BcdCode::store(Bytes& bytes, int number) const {
  const std::optional<std::uint16_t> w = BinToBcd(number);
  if (!w) throw MapError(QStringLiteral("Код %1 не помещается в четыре цифры.").arg(number));
  // Both addresses are checked before either byte changes.
  std::uint8_t& high = byteAt(bytes, address);
  std::uint8_t& low = byteAt(bytes, address + 1);
  // For 48, BinToBcd gives 0x0048, which is stored as 0x00 and then 0x48.
  high = static_cast<std::uint8_t>(*w >> 8);
  low = static_cast<std::uint8_t>(*w & 0xFF);
}

QString PartitionBit::show(const Bytes& bytes) const {
  // Partition k is bit k - 1, so partition 10 is bit 1 of the byte at address + 1.
  const int bit = partition - 1;
  return BitIsSet(byteAt(bytes, address + bit / 8), bit % 8) ? QStringLiteral("1") : QStringLiteral("0");
}

void PartitionBit::write(Bytes& bytes, const QString& value) const {
  const int bit = partition - 1;
  std::uint8_t& byte = byteAt(bytes, address + bit / 8);
  byte = value == QLatin1String("1") ? SetBit(byte, bit % 8) : ClearBit(byte, bit % 8);
}

QStringList KeypadAddress::items() { return {"1", "2", "3", "4"}; }

QString KeypadAddress::show(const Bytes& bytes) const {
  const std::uint8_t stored = byteAt(bytes, kAddress);
  // For example, 0x63 shows "4", while 0x67 and 0x50 show nothing.
  if ((stored >> 4) != 0x6 || (stored & 0x0F) > 3) return {};
  return QString::number((stored & 0x0F) + 1);
}

SetResult KeypadAddress::write(Bytes& bytes, const QString& value) const {
  static const QRegularExpression kAddressText(QStringLiteral("\\A\\s*([1234])\\s*\\z"));
  const QRegularExpressionMatch m = kAddressText.match(value);
  if (!m.hasMatch()) return SetResult::refused(refusal::wrongForm());
  // The item "3" gives low 2.
  const auto low = static_cast<std::uint8_t>(m.captured(1).toInt() - 1);
  std::uint8_t& flags = byteAt(bytes, kFlags);
  std::uint8_t& address = byteAt(bytes, kAddress);
  address = static_cast<std::uint8_t>(0x60 | low);
  // Continuing the example, 0xF7 becomes 0x62. An old 0xF6 of 0xFB keeps 0xC0, gains 0x04 and low,
  // and becomes 0xC6.
  flags = static_cast<std::uint8_t>((flags & 0xC0) | 0x04 | low);
  return SetResult::ok();
}

}  // namespace quellor::krm
