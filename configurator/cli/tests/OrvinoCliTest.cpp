// The Orvino family on the command line: the edge cases of its maps and of
// its files from other programs through show, set and export, and a panel
// programmed on the simulated cable holding the exported image.
#include "OpenedConfiguration.h"
#include "QuellorCli.h"

#include "CliRunner.h"
#include "DeviceTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace quellor {
namespace {

// written builds a file in another program's layout, exported runs a binary export, and byteOf and
// timing read bytes from an image.
struct OrvinoCli : ::testing::Test, test::CliRunner {
  // A file as another program may have written it.
  QString written(const char* className, const QByteArray& lines) {
    const QString file = path(QStringLiteral("other.tlc"));
    // Every call overwrites the same other.tlc, so each file from written must be used before the
    // next call. Callers pass the [MEMORY] section themselves, after the [DEVICES] header built
    // here.
    test::writeFile(file, QByteArray("[DEVICES]\r\nName=X\r\nType=") + className + "\r\n" + lines);
    return file;
  }
  // option selects the image, --rom or --eep. image.bin is shared by every call and is read back
  // right after the export.
  QByteArray exported(const QString& file, const char* option = "--rom") {
    const QString image = path(QStringLiteral("image.bin"));
    EXPECT_EQ(run({QStringLiteral("export"), file, QString::fromLatin1(option), image, QStringLiteral("--format"),
                   QStringLiteral("bin")}),
              0)
        << err.toStdString();
    return test::readFile(image);
  }
  // The cast through uint8_t makes bytes above 0x7F come out as 128..255 rather than negative
  // numbers.
  static int byteOf(const QByteArray& image, int address) { return static_cast<std::uint8_t>(image.at(address)); }
  // timing collects the four bytes at 0x32, 0x34, 0x36 and 0x38, which the Apollo option sets
  // together. The tests compare all four with kApollo or with the factory bytes.
  static QByteArray timing(const QByteArray& rom) {
    QByteArray bytes;
    for (int address : {0x32, 0x34, 0x36, 0x38}) bytes.append(rom.at(address));
    return bytes;
  }
};

// The explicit length keeps the array at exactly the four timing bytes.
const QByteArray kApollo("\xF0\x56\x2A\x0C", 4);

TEST_F(OrvinoCli, TheApolloOptionIsSavedAndTakesItsTimingBytesWithIt) {
  const QString file = create("TOrvino", QStringLiteral("a.tlc"));
  const QByteArray factory = timing(exported(file));
  // This guards the test: if the factory bytes already equalled kApollo, the checks below could
  // not tell whether the option took effect.
  ASSERT_NE(factory, kApollo);
  ASSERT_EQ(set(file, {QStringLiteral("DetectorsApollo=1")}), 0) << err.toStdString();
  EXPECT_TRUE(test::readFile(file).contains("DetectorsApollo=1\r\n"));
  EXPECT_EQ(timing(exported(file)), kApollo);
  EXPECT_EQ(shown(file, QStringLiteral("DetectorsApollo")), QStringLiteral("1"));
  ASSERT_EQ(set(file, {QStringLiteral("DetectorsApollo=0")}), 0) << err.toStdString();
  EXPECT_TRUE(test::readFile(file).contains("DetectorsApollo=0\r\n"));
  // Clearing the option restores the factory timing bytes rather than leaving the Apollo ones in
  // place.
  EXPECT_EQ(timing(exported(file)), factory);

  // Another program's file with any nonzero number.
  for (const char* stored : {"2", "256"}) {
    const QString other = written("TOrvino", QByteArray("DetectorsApollo=") + stored + "\r\n");
    // 2 and 256 both read as on. Unlike memory values, 256 is not reduced modulo 256 here; it only
    // has to be nonzero.
    EXPECT_EQ(shown(other, QStringLiteral("DetectorsApollo")), QStringLiteral("1")) << stored;
    EXPECT_EQ(timing(exported(other)), kApollo) << stored;
    // An unrelated set rewrites the file, and the option is written back as 1.
    ASSERT_EQ(set(other, {QStringLiteral("Addr=2")}), 0) << err.toStdString();
    EXPECT_TRUE(test::readFile(other).contains("DetectorsApollo=1\r\n")) << stored;
  }
}

TEST_F(OrvinoCli, LoopTypesAddressAndOutputBytesKeepWhatIsNotTheirs) {
  // Loop 1 with a pattern no item has, the address with its upper bits set,
  // the lock byte and output 2's byte with bits of other meaning.
  const QString file =
      written("TOrvino", "[MEMORY]\r\n$002B*2=16\r\n$0018*2=37\r\n$003F*2=242\r\n$003B*2=240\r\n");
  // A key of the form $NNNN*2 addresses byte NNNN×2: $002B*2 is 0x56, $0018*2 is 0x30, $003F*2 is
  // 0x7E and $003B*2 is 0x76. Loop 1's stored 16 matches no item, so the row shows empty.
  EXPECT_EQ(shown(file, QStringLiteral("Type_sl1")), QString());
  // The stored 37 (0x25) shows as 5, which is 37 & 31.
  EXPECT_EQ(shown(file, QStringLiteral("Addr")), QStringLiteral("5"));
  ASSERT_EQ(set(file, {QStringLiteral("Type_sl2=Комбинированный пожарный"), QStringLiteral("Addr=5"),
                       QStringLiteral("Naznout2=Электромагнитный замок или задвижка")}),
            0)
      << err.toStdString();
  QByteArray rom = exported(file);
  // Setting loop 2 changes the shared byte 0x56 from 16 (0x10) to 0x32, while loop 1 still shows
  // empty below.
  EXPECT_EQ(byteOf(rom, 0x56), 0x32);
  EXPECT_EQ(byteOf(rom, 0x30), 0x05);
  // 240 is 0xF0. Putting output 2 on the lock gives 0xF1, and the upper four bits are kept.
  EXPECT_EQ(byteOf(rom, 0x76), 0xF1);
  EXPECT_EQ(shown(file, QStringLiteral("Type_sl1")), QString());

  // With output 2 on the lock, its rows can be set (output 1 drives the siren).
  ASSERT_EQ(set(file, {QStringLiteral("Upravout2=Электромагнитная задвижка"), QStringLiteral("OpenLockFire=1")}), 0)
      << err.toStdString();
  rom = exported(file);
  EXPECT_EQ(byteOf(rom, 0x7E), 0x01);
  // The lock control adds 0x02 to byte 0x76, taking it from 0xF1 to 0xF3, and OpenLockFire writes
  // 0x01 at 0x7E.
  EXPECT_EQ(byteOf(rom, 0x76), 0xF3);
  ASSERT_EQ(set(file, {QStringLiteral("Naznout2=Программируется на события")}), 0) << err.toStdString();
  // Switching output 2 back to events clears 0x01 from byte 0x76 and leaves 0xF2.
  EXPECT_EQ(byteOf(exported(file), 0x76), 0xF2);

  // The lock rows are disabled again, and an address outside 1..31 is refused.
  const QByteArray before = test::readFile(file);
  // With output 2 no longer on the lock, its control row cannot be edited, so the set fails with
  // status 1.
  EXPECT_EQ(set(file, {QStringLiteral("Upravout2=Электромагнитный замок")}), 1);
  EXPECT_EQ(err, QStringLiteral("Параметр Upravout2 сейчас нельзя изменить.\n"));
  EXPECT_EQ(set(file, {QStringLiteral("Addr=32")}), 1);
  EXPECT_EQ(err, QStringLiteral("Addr: Проверьте правильность ввода поля.\nЗначение должно быть в пределах 1-31.\n"));
  // Neither of the two refused sets wrote anything to the file.
  EXPECT_EQ(test::readFile(file), before);
}

TEST_F(OrvinoCli, FilesOfOtherProgramsOpenWithTheFamilysDefaults) {
  // Missing keys: 255 for the process-equipment model, the factory byte
  // for the other two.
  const QString bare = written("TOrvinoTech", "");
  // A missing address key reads as 255, which shows as 31 (255 & 31), just as 37 showed as 5.
  EXPECT_EQ(shown(bare, QStringLiteral("Addr")), QStringLiteral("31"));
  EXPECT_EQ(shown(bare, QStringLiteral("TimeResetFire")), QStringLiteral("255"));
  EXPECT_EQ(shown(bare, QStringLiteral("Type_sl1")), QString());
  EXPECT_EQ(byteOf(exported(bare), 0x86), 255);
  // For these two models, a file with no keys exports byte for byte like a new configuration.
  for (const char* className : {"TOrvino", "TOrvino34"}) {
    const QByteArray factory = exported(create(className, QString::fromLatin1(className) + QStringLiteral(".tlc")));
    EXPECT_EQ(exported(written(className, "")), factory) << className;
  }

  // The masked key carries only its own bits of 0x98; a value above 255 is
  // taken modulo 256.
  const struct {
    const char* className;
    const char* lines;
    int address;
    int expected;
  } cases[] = {
      {"TOrvino", "[MEMORY]\r\n$004C*2=254\r\n", 0x98, 0x00},
      {"TOrvino34", "[MEMORY]\r\n$004C*2=250\r\n", 0x98, 0x00},
      {"TOrvino34", "[MEMORY]\r\n$004C*2=4\r\n", 0x98, 0x04},
      {"TOrvino", "[MEMORY]\r\n$0018*2=261\r\n", 0x30, 5},
      {"TOrvino", "[MEMORY]\r\n$003D*2=300\r\n", 0x7A, 44},
      {"TOrvinoTech", "[MEMORY]\r\n$0043*2=-1\r\n", 0x86, 255},
  };
  // $004C*2 is 0x98, $003D*2 is 0x7A and $0043*2 is 0x86. Numbers reduce modulo 256, so 261 gives
  // 5, 300 gives 44 and -1 gives 255.
  for (const auto& c : cases)
    EXPECT_EQ(byteOf(exported(written(c.className, c.lines)), c.address), c.expected) << c.className << c.lines;
  // For TOrvino34 the stored 4 (bit 0x04) turns Out2Notif on and leaves Out1Notif at 0.
  EXPECT_EQ(shown(written("TOrvino34", "[MEMORY]\r\n$004C*2=4\r\n"), QStringLiteral("Out2Notif")), QStringLiteral("1"));
  EXPECT_EQ(shown(written("TOrvino34", "[MEMORY]\r\n$004C*2=4\r\n"), QStringLiteral("Out1Notif")), QStringLiteral("0"));
}

TEST_F(OrvinoCli, SavingWritesOnlyTheModelsKeysAndKeepsEverythingElse) {
  const struct {
    const char* className;
    qsizetype keys;
  } models[] = {{"TOrvino", 46}, {"TOrvino34", 24}, {"TOrvinoTech", 20}};
  for (const auto& m : models) {
    // Each file holds the Apollo option, two memory keys and an extra section. Only Addr is set,
    // and the save must keep all of them.
    const QString file = written(m.className,
                                 "DetectorsApollo=1\r\n[MEMORY]\r\n$0019*2=7\r\n$2F26=5\r\n[EXTRA]\r\nfoo=bar\r\n");
    const QString fresh = create(m.className, QString::fromLatin1(m.className) + QStringLiteral(".tlc"));
    // The factory timing of a fresh file shows that the foreign Apollo key changes nothing for the
    // other two models.
    const QByteArray factoryTiming = timing(exported(fresh));
    ASSERT_EQ(set(file, {QStringLiteral("Addr=2")}), 0) << m.className << err.toStdString();
    const QByteArray saved = test::readFile(file);
    // The Apollo line is only checked for presence here, because TOrvino itself may rewrite its
    // value.
    for (const char* kept : {"DetectorsApollo=", "$0019*2=7\r\n", "$2F26=5\r\n", "[EXTRA]\r\nfoo=bar\r\n"})
      EXPECT_TRUE(saved.contains(kept)) << m.className << ' ' << kept;
    EXPECT_EQ(saved.count("\r\n$"), m.keys + 2) << m.className;  // the model's keys and the two foreign ones
    if (std::string_view(m.className) != "TOrvino") {
      EXPECT_TRUE(saved.contains("DetectorsApollo=1\r\n")) << m.className;  // another model's key, untouched
      EXPECT_EQ(timing(exported(file)), factoryTiming) << m.className;      // neither read nor applied
      EXPECT_EQ(shown(file, QStringLiteral("DetectorsApollo")), std::nullopt);
    }
  }
}

TEST_F(OrvinoCli, ProgrammingOnTheSimulatorLeavesTheChipHoldingTheExportedImage) {
  const QString file = create("TOrvino", QStringLiteral("p.tlc"));
  ASSERT_EQ(set(file, {QStringLiteral("DetectorsApollo=1"), QStringLiteral("Type_sl1=Тревожно-пожарный активный"),
                       QStringLiteral("Addr=17")}),
            0)
      << err.toStdString();
  // Both images are exported before programming so they can be compared with the chip's flash and
  // EEPROM.
  const QByteArray rom = exported(file, "--rom");
  const QByteArray eep = exported(file, "--eep");
  const QString dump = path(QStringLiteral("dump"));
  // --simulate=ATmega8 picks the simulated chip. This model's 8192-byte ROM and 512-byte EEPROM
  // are then compared with the dump.
  ASSERT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--port"), QStringLiteral("1"),
                 QStringLiteral("--simulate=ATmega8"), QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"),
                 dump}),
            0)
      << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("Программирование завершено успешно"))) << err.toStdString();
  const QByteArray flash = test::readFile(QDir(dump).filePath(QStringLiteral("flash.bin")));
  const QByteArray eeprom = test::readFile(QDir(dump).filePath(QStringLiteral("eeprom.bin")));
  ASSERT_EQ(rom.size(), 8192);
  ASSERT_EQ(eep.size(), 512);
  EXPECT_EQ(flash.left(rom.size()), rom);
  EXPECT_EQ(eeprom.left(eep.size()), eep);
  // These spot checks confirm that the edits reached the chip: the Apollo timing bytes, and Addr
  // 17 at 0x30.
  EXPECT_EQ(timing(flash), kApollo);
  EXPECT_EQ(byteOf(flash, 0x30), 17);
}

}  // namespace
}  // namespace quellor
