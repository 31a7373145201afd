#include "Crc8.h"
#include "KeyCode.h"
#include "ProgrammerSimulator.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(Crc8, MatchesTheOneWireReferenceVectors) {
  // The ROM example of the Maxim 1-Wire CRC note: family 02, serial 1C B8 01 00 00 00, CRC A2.
  const std::uint8_t rom[] = {0x02, 0x1C, 0xB8, 0x01, 0x00, 0x00, 0x00};
  EXPECT_EQ(tx::crc8(rom, sizeof rom), 0xA2);
  // CRC-8/MAXIM check value over "123456789".
  const char* check = "123456789";
  EXPECT_EQ(tx::crc8(reinterpret_cast<const std::uint8_t*>(check), 9), 0xA1);
  // A ROM followed by its own CRC folds to zero.
  const std::uint8_t withCrc[] = {0x02, 0x1C, 0xB8, 0x01, 0x00, 0x00, 0x00, 0xA2};
  EXPECT_EQ(tx::crc8(withCrc, sizeof withCrc), 0);
}

TEST(KeyCode, KeyTextReadsCrcFirstAndFamilyLast) {
  const auto rom = tx::sim::keyRom(0x01, {0x1C, 0xB8, 0x01, 0x00, 0x00, 0x00});
  const QString text = tx::keyTextOfRom(rom);
  EXPECT_EQ(text.right(2), QStringLiteral("01"));
  EXPECT_EQ(text.mid(2, 12), QStringLiteral("00000001B81C"));
  EXPECT_EQ(text.left(2), QStringLiteral("%1").arg(rom[7], 2, 16, QLatin1Char('0')).toUpper());
  const auto bytes = tx::parseKeyText(text);
  ASSERT_TRUE(bytes);
  EXPECT_EQ((std::array<std::uint8_t, 7>{0x01, 0x1C, 0xB8, 0x01, 0x00, 0x00, 0x00}), *bytes);
}

TEST(KeyCode, RefusesBadKeys) {
  const QString good = txtest::keyText({1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(tx::parseKeyText(good));
  ASSERT_TRUE(tx::parseKeyText(good.toLower()));
  // Family 02 with its right CRC is still refused.
  const QString family02 = tx::keyTextOfRom(tx::sim::keyRom(0x02, {1, 2, 3, 4, 5, 6}));
  QString badCrc = good;
  badCrc[0] = badCrc[0] == u'0' ? u'1' : u'0';
  const QString cases[] = {family02, badCrc, good.left(15), good + QStringLiteral("00"), QStringLiteral("G") + good.mid(1),
                           QString(), QStringLiteral("0000000000000 01")};
  for (const QString& text : cases) EXPECT_FALSE(tx::parseKeyText(text)) << text.toStdString();
}

}  // namespace
