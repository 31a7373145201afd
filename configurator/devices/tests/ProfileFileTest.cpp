/*
 * Tests ProfileFile on bytes and on disk. Section and key lookup ignores case and surrounding
 * blanks. Integers take a "$" hexadecimal prefix, and a value that cannot be parsed falls back to
 * the default. Writes keep the layout of untouched lines, and a save that fails leaves the
 * existing file as it was.
 */
#include "ProfileFile.h"

#include "DeviceTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quellor {
namespace {

// The rules themselves are the engine's (common/tests/IniTextTest.cpp); this
// shows the configuration files read and write with the profile set of them.
TEST(ProfileFile, ReadsAndWritesByTheProfileRules) {
  // The header has a trailing blank and the key has blanks around it and around the "=", yet
  // lookup by "MEMORY" and "$2F20" still finds it. "Top" comes before any header.
  ProfileFile file = ProfileFile::fromBytes("Top=1\r\n[Memory] \r\n  $2f20 =  $10 \r\nName=A\r\n\r\n[Other]\r\n");
  EXPECT_EQ(file.readInteger(QStringLiteral("MEMORY"), QStringLiteral("$2F20"), -5), 16);
  // "A" is no integer, so the default -5 comes back rather than 0.
  EXPECT_EQ(file.readInteger(QStringLiteral("MEMORY"), QStringLiteral("Name"), -5), -5);
  EXPECT_EQ(file.readString(QStringLiteral("memory"), QStringLiteral("$2F20"), {}), QStringLiteral("$10"));
  EXPECT_EQ(file.readString(QStringLiteral("memory"), QStringLiteral("none"), QStringLiteral("def")),
            QStringLiteral("def"));
  // A key above the first header belongs to no section, so not even the empty section name reaches
  // it.
  EXPECT_EQ(file.value(QStringLiteral(""), QStringLiteral("Top")), std::nullopt);
  // Writing an existing key replaces its whole line with the new spelling ("NAME="). A new key
  // goes after the section's last key line, before the blank line that ends the section.
  file.writeString(QStringLiteral("memory"), QStringLiteral("NAME"), {});
  file.writeString(QStringLiteral("memory"), QStringLiteral("$2F21"), QStringLiteral("0x10"));
  EXPECT_EQ(file.toBytes(), QByteArray("Top=1\r\n[Memory] \r\n  $2f20 =  $10 \r\nNAME=\r\n$2F21=0x10\r\n\r\n[Other]\r\n"));
  // The sign comes before the prefix, so "-$10" is -16. A prefix with no digits, as in "0x", is no
  // number.
  EXPECT_EQ(parseProfileInteger(u"-$10"), -16);
  EXPECT_EQ(parseProfileInteger(u"0x"), std::nullopt);
}

TEST(ProfileFile, SavesAtomicallyAndRefusesReadOnlyFilesAndMissingFolders) {
  test::DeviceWorld world;
  ProfileFile file;
  file.writeString(QStringLiteral("DEVICES"), QStringLiteral("Name"), QStringLiteral("X"));
  const QString target = world.path(QStringLiteral("a.tlc"));
  ASSERT_TRUE(file.save(target));
  EXPECT_EQ(test::readFile(target), QByteArray("[DEVICES]\r\nName=X\r\n"));

  file.writeString(QStringLiteral("DEVICES"), QStringLiteral("Name"), QStringLiteral("Y"));
  // The file is made read-only for its owner, so a failed save must leave the earlier content in
  // place.
  QFile::setPermissions(target, QFileDevice::ReadOwner);
  if (!QFileInfo(target).isWritable()) {  // root may write anything
    EXPECT_FALSE(file.save(target));
    EXPECT_EQ(test::readFile(target), QByteArray("[DEVICES]\r\nName=X\r\n"));
  }
  // A path in a missing folder fails, and so does a path that names an existing folder.
  EXPECT_FALSE(file.save(world.path(QStringLiteral("missing/a.tlc"))));
  ASSERT_TRUE(QDir(world.dir.path()).mkdir(QStringLiteral("folder.tlc")));
  EXPECT_FALSE(file.save(world.path(QStringLiteral("folder.tlc"))));
}

}  // namespace
}  // namespace quellor
