#include "ProfileFile.h"

#include "DeviceTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quellor {
namespace {

TEST(ProfileInteger, ReadsDecimalDollarHexAndZeroXHex) {
  struct Case {
    const char* text;
    std::optional<qint32> value;
  };
  const Case cases[] = {
      {"0", 0},           {"255", 255},        {"-1", -1},           {"+7", 7},
      {"$FF", 255},       {"$ff", 255},        {"0x1F", 31},         {"0X1f", 31},
      {"-$10", -16},      {"$FFFFFFFF", -1},   {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<qint32>::min()},
      {"2147483648", std::nullopt},            {"$100000000", std::nullopt},
      {"", std::nullopt}, {"$", std::nullopt}, {"0x", std::nullopt}, {"12a", std::nullopt},
      {"1 2", std::nullopt}, {"ff", std::nullopt}, {"--1", std::nullopt}, {"1.5", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseProfileInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(ProfileFile, LooksUpNamesWithoutLetterCaseAndTakesTheTextAfterTheFirstEquals) {
  const ProfileFile file = ProfileFile::fromBytes(
      "; comment\r\nName=outside\r\n[devices]\r\n  tYpE  =  TTarsel = x  \r\nName=A\r\nname=B\r\n"
      "[MEMORY]\n$2f20=17\r$2F21 = 0x10\r\n[Devices]\r\nName=C\r\n");
  EXPECT_EQ(file.value(QStringLiteral("DEVICES"), QStringLiteral("Type")), QStringLiteral("TTarsel = x"));
  // The first of duplicate keys and of duplicate sections counts; lines above
  // the first header belong to no section.
  EXPECT_EQ(file.value(QStringLiteral("Devices"), QStringLiteral("NAME")), QStringLiteral("A"));
  EXPECT_EQ(file.readInteger(QStringLiteral("memory"), QStringLiteral("$2F20"), -5), 17);
  EXPECT_EQ(file.readInteger(QStringLiteral("MEMORY"), QStringLiteral("$2F21"), -5), 16);
  EXPECT_EQ(file.readInteger(QStringLiteral("MEMORY"), QStringLiteral("$2F22"), -5), -5);
  EXPECT_EQ(file.value(QStringLiteral("NONE"), QStringLiteral("Name")), std::nullopt);
}

TEST(ProfileFile, WritesInPlaceAppendsNewKeysAndSectionsAndKeepsOtherLinesByteForByte) {
  const QByteArray original =
      "[DEVICES]\nName=KRM\n\xcf\xf0\xe8\xec\xe5\xf0=\xe4\xe0\n\n[OTHER]\r\nKeep = me \r\n";
  ProfileFile file = ProfileFile::fromBytes(original);
  file.writeString(QStringLiteral("devices"), QStringLiteral("NAME"), QStringLiteral("Tarsel"));
  file.writeString(QStringLiteral("DEVICES"), QStringLiteral("Type"), QStringLiteral("TTarsel"));
  file.writeString(QStringLiteral("MEMORY"), QStringLiteral("$2E80"), QStringLiteral("16"));
  file.writeString(QStringLiteral("MEMORY"), QStringLiteral("$2E81"), QStringLiteral("0"));
  EXPECT_EQ(file.toBytes(),
            QByteArray("[DEVICES]\r\nNAME=Tarsel\r\n\xcf\xf0\xe8\xec\xe5\xf0=\xe4\xe0\r\nType=TTarsel\r\n\r\n"
                       "[OTHER]\r\nKeep = me \r\n[MEMORY]\r\n$2E80=16\r\n$2E81=0\r\n"));
  EXPECT_EQ(file.value(QStringLiteral("Devices"), QStringLiteral("type")), QStringLiteral("TTarsel"));
  EXPECT_EQ(file.value(QStringLiteral("DEVICES"), QStringLiteral("Пример")), QStringLiteral("да"));
}

TEST(ProfileFile, SavesAtomicallyAndRefusesReadOnlyFilesAndMissingFolders) {
  test::DeviceWorld world;
  ProfileFile file;
  file.writeString(QStringLiteral("DEVICES"), QStringLiteral("Name"), QStringLiteral("X"));
  const QString target = world.path(QStringLiteral("a.tlc"));
  ASSERT_TRUE(file.save(target));
  EXPECT_EQ(test::readFile(target), QByteArray("[DEVICES]\r\nName=X\r\n"));

  file.writeString(QStringLiteral("DEVICES"), QStringLiteral("Name"), QStringLiteral("Y"));
  QFile::setPermissions(target, QFileDevice::ReadOwner);
  if (!QFileInfo(target).isWritable()) {  // root may write anything
    EXPECT_FALSE(file.save(target));
    EXPECT_EQ(test::readFile(target), QByteArray("[DEVICES]\r\nName=X\r\n"));
  }
  EXPECT_FALSE(file.save(world.path(QStringLiteral("missing/a.tlc"))));
  ASSERT_TRUE(QDir(world.dir.path()).mkdir(QStringLiteral("folder.tlc")));
  EXPECT_FALSE(file.save(world.path(QStringLiteral("folder.tlc"))));
}

}  // namespace
}  // namespace quellor
