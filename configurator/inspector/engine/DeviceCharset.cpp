#include "DeviceCharset.h"

#include "RefusalTexts.h"

#include <QList>

#include <array>

namespace quellor::charset {
namespace {

// The Cyrillic letters in the order of their codes below.
constexpr char16_t kLetters[] =
    u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё";
constexpr std::uint8_t kLetterCodes[] = {
    0x41, 0xA0, 0x42, 0xA1, 0xE0, 0x45, 0xA3, 0xA4, 0xA5, 0xA6, 0x4B, 0xA7, 0x4D, 0x48, 0x4F, 0xA8,  // А..П
    0x50, 0x43, 0x54, 0xA9, 0xAA, 0x58, 0xE1, 0xAB, 0xAC, 0xE2, 0xAD, 0xAE, 0x62, 0xAF, 0xB0, 0xB1,  // Р..Я
    0x61, 0xB2, 0xB3, 0xB4, 0xE3, 0x65, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0x6F, 0xBE,  // а..п
    0x70, 0x63, 0xBF, 0x79, 0xE4, 0x78, 0xE5, 0xC0, 0xC1, 0xE6, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7,  // р..я
    0xA2, 0xB5,                                                                                      // Ё ё
};
static_assert(std::size(kLetters) - 1 == std::size(kLetterCodes));

// Printable ASCII that the display shows with its own code.
constexpr bool sameCode(char32_t c) {
  return c >= 0x20 && c <= 0x7D && c != u'\'' && c != u'@' && c != u'\\' && c != u'^' && c != u'`';
}

// What each device code shows.
const std::array<char32_t, 256>& shownTable() {
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t;
    t.fill(U' ');
    for (std::size_t i = 0; i < std::size(kLetterCodes); ++i) {
      const std::uint8_t code = kLetterCodes[i];
      // Codes below 0x80 belong to the Latin letters they share.
      if (code >= 0x80) t[code] = kLetters[i];
    }
    for (char32_t c = 0x21; c < 0x80; ++c)
      if (sameCode(c)) t[c] = c;
    t[0xC8] = t[0xC9] = U'"';
    return t;
  }();
  return table;
}

}  // namespace

std::optional<std::uint8_t> deviceCode(char32_t c) {
  if (sameCode(c)) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0; i < std::size(kLetterCodes); ++i)
    if (kLetters[i] == c) return kLetterCodes[i];
  return std::nullopt;
}

char32_t shownCharacter(std::uint8_t code) { return shownTable()[code]; }

QString badCharacter(int position) {
  return QStringLiteral("Символ в позиции %1 недопустимый!\rРазрешены символы:\r0..9,a..z,A..Z,а..я,А..Я,\r"
                        "! \"#$%&()*+,-./:;<>=?[]_{}|")
      .arg(position);
}

QString tooLong(int length) {
  return refusal::twoLines(refusal::wrongForm(), refusal::lengthAtMost(length));
}

std::optional<std::vector<std::uint8_t>> encodeField(const QString& text, int length, SetResult& result) {
  std::vector<std::uint8_t> field;
  field.reserve(static_cast<std::size_t>(length) + 1);
  int position = 0;
  for (const char32_t c : text.toUcs4()) {
    ++position;
    const std::optional<std::uint8_t> code = deviceCode(c);
    if (!code) {
      result = SetResult::refused(badCharacter(position));
      return std::nullopt;
    }
    field.push_back(*code);
  }
  if (position > length) {
    result = SetResult::refused(tooLong(length));
    return std::nullopt;
  }
  field.resize(static_cast<std::size_t>(length), 0x20);
  field.push_back(0);
  return field;
}

QString decodeField(const std::uint8_t* codes, int length) {
  QString text;
  text.reserve(length);
  for (int i = 0; i < length; ++i) text += QChar(static_cast<char16_t>(shownCharacter(codes[i])));
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

}  // namespace quellor::charset
