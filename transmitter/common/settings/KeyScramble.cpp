#include "KeyScramble.h"

namespace tx {
namespace {

int upperHexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

bool isKeyShaped(const QString& text) {
  if (text.size() != 16) return false;
  for (QChar c : text)
    if (upperHexDigit(c) < 0) return false;
  return true;
}

int byteAt(const QString& text, int pos) { return upperHexDigit(text[pos]) * 16 + upperHexDigit(text[pos + 1]); }

}  // namespace

std::uint32_t KeyScrambleGenerator::next(std::uint32_t range) {
  seed_ = seed_ * 134775813u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed_) * range) >> 32);
}

QString scrambleKeyText(const QString& text) {
  if (!isKeyShaped(text)) return text;
  KeyScrambleGenerator generator(static_cast<std::uint32_t>(byteAt(text, 0) ^ kKeyScrambleConstant));
  QString result = text;
  for (int pos = 2; pos <= 12; pos += 2) {
    const int b = byteAt(text, pos) ^ static_cast<int>(generator.next(kKeyScrambleRange) & 0xFF);
    const QString digits = QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    result[pos] = digits[0];
    result[pos + 1] = digits[1];
  }
  return result;
}

}  // namespace tx
