#include "BitHelpers.h"
#include "Encodings.h"
#include "RefusalTexts.h"

#include "InspectorTestSupport.h"

namespace quellor {
namespace {

TEST(BitHelpers, ReadSetAndClearSingleBitsAndIgnoreBitsOutsideTheByte) {
  struct Case {
    std::uint8_t byte;
    int bit;
    bool isSet;
    std::uint8_t set;
    std::uint8_t cleared;
  };
  const Case cases[] = {
      {0x00, 0, false, 0x01, 0x00}, {0x01, 0, true, 0x01, 0x00},   {0x80, 7, true, 0x80, 0x00},
      {0x7F, 7, false, 0xFF, 0x7F}, {0xA5, 2, true, 0xA5, 0xA1},   {0xA5, 3, false, 0xAD, 0xA5},
      {0xFF, 8, false, 0xFF, 0xFF}, {0x00, -1, false, 0x00, 0x00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BitIsSet(c.byte, c.bit), c.isSet) << int(c.byte) << " bit " << c.bit;
    EXPECT_EQ(SetBit(c.byte, c.bit), c.set) << int(c.byte) << " bit " << c.bit;
    EXPECT_EQ(ClearBit(c.byte, c.bit), c.cleared) << int(c.byte) << " bit " << c.bit;
  }
}

TEST(BitHelpers, BcdWordsAndDecimalNumbersConvertBothWays) {
  const std::pair<std::uint16_t, int> pairs[] = {
      {0x0000, 0}, {0x0815, 815}, {0x9999, 9999}, {0x0001, 1}, {0x1000, 1000}};
  for (const auto& [word, number] : pairs) {
    EXPECT_EQ(BcdToBin(word), number) << word;
    EXPECT_EQ(BinToBcd(number), word) << number;
  }
  // A hexadecimal digit above 9 is no decimal digit; numbers beyond four digits have no word.
  for (std::uint16_t word : {0x000A, 0x0F00, 0xFFFF}) EXPECT_EQ(BcdToBin(word), std::nullopt) << word;
  for (int number : {-1, 10000}) EXPECT_EQ(BinToBcd(number), std::nullopt) << number;
}

TEST(RefusalTexts, AreTheTwoSentenceTextsWithACarriageReturn) {
  EXPECT_EQ(refusal::wrongForm(), QStringLiteral("Проверьте правильность ввода поля."));
  EXPECT_EQ(refusal::outOfRange(1, 30),
            QString::fromUtf8("Проверьте правильность ввода поля.\rЗначение должно быть в пределах 1-30."));
  EXPECT_EQ(refusal::outOfRange(1, 60),
            QString::fromUtf8("Проверьте правильность ввода поля.\rЗначение должно быть в пределах 1-60."));
  EXPECT_EQ(refusal::notEven(), QString::fromUtf8("Проверьте правильность ввода поля.\rДанные должны быть четными."));
  EXPECT_EQ(refusal::repeatedCodes(), QStringLiteral("Коды не должны повторяться."));
}

TEST(DecimalValue, AcceptsDecimalIntegersWithBlanksAroundAndNothingElse) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"0", 0},    {"255", 255}, {" 17 ", 17},        {"-3", -3},           {"+4", 4},
      {"", {}},    {" ", {}},    {"1a", {}},          {"$1F", {}},          {"0x10", {}},
      {"1 2", {}}, {"-", {}},    {"99999999999", {}}, {"Нет задержки", {}}, {"٣", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decimalValue(QString::fromUtf8(text)), expected) << text;
}

}  // namespace
}  // namespace quellor
