#include "KeyboardCode.h"

#include "Crc8.h"

#include <array>
#include <cstdint>

namespace tx {
namespace {

QString hexByte(int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

std::optional<QString> keyboardCodeKeyText(const QString& code) {
  if (code.size() != 4) return std::nullopt;
  std::array<std::uint8_t, 7> bytes{0x01, 0, 0, 0, 0, 0x00, 0x00};
  for (int i = 0; i < 4; ++i) {
    const char16_t c = code[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    bytes[static_cast<std::size_t>(i + 1)] = static_cast<std::uint8_t>(c);
  }
  QString text = hexByte(crc8(bytes.data(), bytes.size())) + QStringLiteral("0000");
  for (int i = 4; i >= 1; --i) text += hexByte(bytes[static_cast<std::size_t>(i)]);
  return text + QStringLiteral("01");
}

std::optional<QString> keyboardCodeOfKeyText(const QString& text) {
  // Positions counted from 1, as on the form: 7, 9, 11, 13 hold the upper
  // digit of each character code.
  if (text.size() < 14) return std::nullopt;
  for (int pos : {7, 9, 11, 13})
    if (text[pos - 1] != u'3') return std::nullopt;
  QString code;
  for (int pos : {14, 12, 10, 8}) code += text[pos - 1];
  return code;
}

}  // namespace tx
