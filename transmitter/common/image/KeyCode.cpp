#include "KeyCode.h"

#include "Crc8.h"

namespace tx {
namespace {

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

int pairAt(const QString& text, qsizetype pos) {
  const int hi = hexDigit(text[pos]);
  const int lo = hexDigit(text[pos + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

}  // namespace

std::optional<std::array<std::uint8_t, 7>> parseKeyText(const QString& text) {
  if (text.size() != 16) return std::nullopt;
  std::array<std::uint8_t, 7> bytes{};
  std::uint8_t crc = 0;
  // Pairs from the right: the family code first, then the serial bytes.
  for (int i = 0; i < 7; ++i) {
    const int b = pairAt(text, 14 - 2 * i);
    if (b < 0 || (i == 0 && b != kKeyFamily)) return std::nullopt;
    crc = crc8Step(crc, static_cast<std::uint8_t>(b));
    bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b);
  }
  if (pairAt(text, 0) != crc) return std::nullopt;
  return bytes;
}

QString keyTextOfRom(const std::array<std::uint8_t, 8>& rom) {
  QString text;
  for (int i = 7; i >= 0; --i) text += QStringLiteral("%1").arg(rom[static_cast<std::size_t>(i)], 2, 16, QLatin1Char('0'));
  return text.toUpper();
}

}  // namespace tx
