// The display character set: every character it allows goes into a field and
// comes back as itself or as the Latin letter that shares its code; no field
// grows past its length; codes without a character show a space.
#include "DeviceCharset.h"

#include "InspectorTestSupport.h"

#include <QStringDecoder>

#include <set>

namespace quellor {
namespace {

using charset::decodeField;
using charset::deviceCode;
using charset::encodeField;

// The character of each Windows-1251 byte that has one.
std::vector<char32_t> windows1251Characters() {
  std::vector<char32_t> chars;
  for (int b = 0; b < 256; ++b) {
    QStringDecoder decode("windows-1251");
    const QString c = decode(QByteArray(1, static_cast<char>(b)));
    if (c.size() == 1 && c[0] != QChar::ReplacementCharacter) chars.push_back(c[0].unicode());
  }
  return chars;
}

bool isLatinLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

TEST(DeviceCharset, EveryAllowedCharacterComesBackAsItselfOrItsLatinTwin) {
  const std::vector<char32_t> all = windows1251Characters();
  ASSERT_GE(all.size(), 255u);  // 0x98 may have no character
  std::set<char32_t> allowed;
  for (const char32_t c : all) {
    SetResult result;
    const QString text = QString::fromUcs4(&c, 1);
    const auto field = encodeField(text, 1, result);
    if (!deviceCode(c)) {
      EXPECT_FALSE(field) << std::hex << unsigned(c);
      EXPECT_EQ(result.refusal, charset::badCharacter(1));
      continue;
    }
    allowed.insert(c);
    ASSERT_TRUE(field) << std::hex << unsigned(c);
    ASSERT_EQ(field->size(), 2u);
    EXPECT_EQ((*field)[1], 0);
    const QString back = decodeField(field->data(), 1);
    const char32_t shown = back.isEmpty() ? U' ' : back.toUcs4().at(0);
    if (shown != c) {
      EXPECT_TRUE(isLatinLetter(shown)) << std::hex << unsigned(c) << " shows " << unsigned(shown);
      EXPECT_EQ(deviceCode(shown), deviceCode(c));
    }
  }
  // 89 printable ASCII characters, 64 Cyrillic letters, Ё and ё.
  EXPECT_EQ(allowed.size(), 89u + 66u);
  for (const char32_t c : {U'\'', U'@', U'\\', U'^', U'`', U'~', U'№', U'«', U'\t', U'\0'})
    EXPECT_EQ(allowed.count(c), 0u) << std::hex << unsigned(c);
}

TEST(DeviceCharset, NoTextWritesPastItsFieldAndReadingStopsAtTheFieldsEnd) {
  const QString letters = QStringLiteral("ЖжZz9 Ёё{}");
  for (int length : {1, 5, 11, 16}) {
    for (int size = 0; size <= length + 2; ++size) {
      QString text;
      for (int i = 0; i < size; ++i) text += letters[i % letters.size()];
      SetResult result;
      const auto field = encodeField(text, length, result);
      if (size > length) {
        EXPECT_FALSE(field);
        EXPECT_EQ(result.refusal, charset::tooLong(length));
        continue;
      }
      ASSERT_TRUE(field) << text;
      ASSERT_EQ(field->size(), static_cast<std::size_t>(length) + 1);
      EXPECT_EQ(field->back(), 0);
      for (int i = size; i < length; ++i) EXPECT_EQ((*field)[i], 0x20);
      // A letter right after the field is not part of its text.
      std::vector<std::uint8_t> bytes = *field;
      bytes.back() = 0xB6;
      QString shown = text;
      while (shown.endsWith(u' ')) shown.chop(1);
      EXPECT_EQ(decodeField(field->data(), length), shown);
      EXPECT_EQ(decodeField(bytes.data(), length), shown);
    }
  }
}

TEST(DeviceCharset, StoresAndShowsTheExamplesOfItsTable) {
  SetResult result;
  const auto field = encodeField(QStringLiteral("Тест"), 5, result);
  ASSERT_TRUE(field);
  EXPECT_EQ(*field, (std::vector<std::uint8_t>{0x54, 0x65, 0x63, 0xBF, 0x20, 0x00}));
  EXPECT_EQ(decodeField(field->data(), 5), QStringLiteral("Tecт"));

  // Codes without a character, the quote codes and a 0 inside the field.
  const std::uint8_t codes[] = {0x7E, 0xC8, 0x80, 0xC9, 0x00, 0xA2, 0xFF, 0x62, 0xB5, 0x20};
  EXPECT_EQ(decodeField(codes, 10), QStringLiteral(" \" \" Ё bё"));
}

TEST(DeviceCharset, ARefusedCharacterIsNamedByItsPosition) {
  struct Case {
    const char* text;
    int position;
  };
  for (const Case& c : {Case{"Дом№1", 4}, Case{"~", 1}, Case{"ab'c", 3}, Case{"Пожар@", 6}}) {
    SetResult result;
    EXPECT_FALSE(encodeField(QString::fromUtf8(c.text), 16, result)) << c.text;
    EXPECT_EQ(result.refusal, charset::badCharacter(c.position)) << c.text;
  }
  EXPECT_EQ(charset::badCharacter(4),
            QStringLiteral("Символ в позиции 4 недопустимый!\rРазрешены символы:\r0..9,a..z,A..Z,а..я,А..Я,\r"
                           "! \"#$%&()*+,-./:;<>=?[]_{}|"));
}

}  // namespace
}  // namespace quellor
