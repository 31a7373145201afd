// The KRM code keypad on the command line: new, set, show and export give
// what the inspector gives; a refused code leaves the file as it was; a
// damaged file shows what it holds; programming on the simulator leaves the
// chip holding the exported program memory and EEPROM.
#include "QuellorCli.h"
#include "RefusalTexts.h"

#include "CliRunner.h"
#include "DeviceTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>

namespace quellor {
namespace {

struct KrmCli : ::testing::Test, test::CliRunner {
  const QString file = dir.filePath(QStringLiteral("krm.tlc"));

  int create() { return run({QStringLiteral("new"), QStringLiteral("TKRM"), QStringLiteral("-o"), file}); }
  int set(std::initializer_list<const char*> assignments) {
    QStringList args{QStringLiteral("set"), file};
    for (const char* a : assignments) args << QString::fromUtf8(a);
    return run(args);
  }
  // Every value row's shown value by name, as "show --json" gives them.
  std::map<QString, QString> shown() {
    std::map<QString, QString> values;
    EXPECT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--json")}), 0) << err.toStdString();
    collect(QJsonDocument::fromJson(out.toUtf8()).object().value(QStringLiteral("rows")).toArray(), values);
    return values;
  }
  static void collect(const QJsonArray& rows, std::map<QString, QString>& values) {
    for (const QJsonValue& v : rows) {
      const QJsonObject row = v.toObject();
      if (row.contains(QStringLiteral("value")))
        values[row.value(QStringLiteral("name")).toString()] = row.value(QStringLiteral("value")).toString();
      collect(row.value(QStringLiteral("children")).toArray(), values);
    }
  }
  // The image export writes in binary: the program memory or the EEPROM.
  QByteArray exported(const char* option) {
    const QString image = dir.filePath(QStringLiteral("image.bin"));
    QFile::remove(image);
    EXPECT_EQ(run({QStringLiteral("export"), file, QString::fromLatin1(option), image, QStringLiteral("--format"),
                   QStringLiteral("bin")}),
              0)
        << err.toStdString();
    return test::readFile(image);
  }
};

TEST_F(KrmCli, ANewConfigurationShowsAndExportsTheFactoryEepromValues) {
  ASSERT_EQ(create(), 0) << err.toStdString();
  const std::map<QString, QString> values = shown();
  EXPECT_EQ(values.size(), 1u + 32u + 45u * 32u + 1u);
  EXPECT_EQ(values.at(QStringLiteral("MasterCode")), QStringLiteral("1234"));
  EXPECT_EQ(values.at(QStringLiteral("AccessCode1")), QStringLiteral("0000"));
  EXPECT_EQ(values.at(QStringLiteral("Partition1_32")), QStringLiteral("1"));
  EXPECT_EQ(values.at(QStringLiteral("Partition2_1")), QStringLiteral("0"));
  EXPECT_EQ(values.at(QStringLiteral("Addr")), QStringLiteral("1"));
  const QByteArray eep = exported("--eep");
  ASSERT_EQ(eep.size(), 256);
  EXPECT_EQ(eep.mid(0xFE, 2), QByteArray("\x12\x34", 2));
  EXPECT_EQ(eep.mid(0xF6, 2), QByteArray("\x04\x60", 2));
}

TEST_F(KrmCli, SetStoresCodesRightsAndAddressAndShowGivesThemBack) {
  ASSERT_EQ(create(), 0);
  ASSERT_EQ(set({"MasterCode=0815", "AccessCode1=2", "AccessCode2=0", "AccessCode3=0", "Partition45_32=1", "Addr=3"}),
            0)
      << err.toStdString();
  const QByteArray eep = exported("--eep");
  ASSERT_EQ(eep.size(), 256);
  EXPECT_EQ(eep.mid(0xFE, 2), QByteArray("\x08\x15", 2));
  EXPECT_EQ(eep.mid(0x00, 2), QByteArray("\x00\x02", 2));
  EXPECT_EQ(static_cast<std::uint8_t>(eep[0xF3]), 0x80);
  EXPECT_EQ(static_cast<std::uint8_t>(eep[0xF7]), 0x62);
  EXPECT_EQ(static_cast<std::uint8_t>(eep[0xF6]), 0x06);
  const std::map<QString, QString> values = shown();
  EXPECT_EQ(values.at(QStringLiteral("MasterCode")), QStringLiteral("815"));
  EXPECT_EQ(values.at(QStringLiteral("AccessCode1")), QStringLiteral("0002"));
  EXPECT_EQ(values.at(QStringLiteral("Partition45_32")), QStringLiteral("1"));
  EXPECT_EQ(values.at(QStringLiteral("Addr")), QStringLiteral("3"));
}

TEST_F(KrmCli, ARefusedCodeLeavesTheFileAsItWas) {
  ASSERT_EQ(create(), 0);
  ASSERT_EQ(set({"AccessCode1=1234"}), 0) << err.toStdString();
  const QByteArray before = test::readFile(file);
  struct Case {
    const char* assignment;
    QString message;
  };
  const Case cases[] = {
      {"AccessCode2=1235", QStringLiteral("AccessCode2: ") + QString(refusal::notEven()).replace(u'\r', u'\n')},
      {"AccessCode2=1234", QStringLiteral("AccessCode2: ") + refusal::repeatedCodes()},
      {"MasterCode=12345", QStringLiteral("MasterCode: ") + refusal::wrongForm() +
                               QStringLiteral("\nЗначение должно состоять из 1-4 цифр.")},
      {"Addr=5", QStringLiteral("Addr: ") + refusal::wrongForm() + QStringLiteral("\nЗначение должно быть в пределах 1-4.")},
  };
  for (const Case& c : cases) {
    // The accepted edit before the refused one is not saved either.
    EXPECT_EQ(set({"AccessCode3=6", c.assignment}), 1) << c.assignment;
    EXPECT_EQ(err, c.message + u'\n') << c.assignment;
    EXPECT_EQ(test::readFile(file), before) << c.assignment;
  }
  EXPECT_EQ(set({"Partition=1"}), 1);  // a category takes no value
  EXPECT_EQ(test::readFile(file), before);
}

TEST_F(KrmCli, AFileWithDigitsAboveNineOrMissingKeysShowsWhatItHolds) {
  // Missing keys read as 255: codes FFFF, no valid address.
  test::writeFile(file, "[DEVICES]\r\nName=KRM\r\nType=TKRM\r\n\r\n[MEMORY]\r\n$00FE=171\r\n$00FF=18\r\n"
                        "$0000=0\r\n$0001=4\r\n$0100=5\r\n");
  const std::map<QString, QString> values = shown();
  EXPECT_EQ(values.at(QStringLiteral("MasterCode")), QStringLiteral("AB12"));
  EXPECT_EQ(values.at(QStringLiteral("AccessCode1")), QStringLiteral("0004"));
  EXPECT_EQ(values.at(QStringLiteral("AccessCode2")), QStringLiteral("FFFF"));
  EXPECT_EQ(values.at(QStringLiteral("Addr")), QString());
  EXPECT_EQ(set({"AccessCode2=4"}), 1);
  EXPECT_EQ(err, QStringLiteral("AccessCode2: ") + refusal::repeatedCodes() + u'\n');
  ASSERT_EQ(set({"MasterCode=1", "Addr=2"}), 0) << err.toStdString();
  const QByteArray eep = exported("--eep");
  EXPECT_EQ(eep.mid(0xFE, 2), QByteArray("\x00\x01", 2));
  EXPECT_EQ(static_cast<std::uint8_t>(eep[0xF7]), 0x61);
  EXPECT_EQ(static_cast<std::uint8_t>(eep[0xF6]), 0xC5);  // 0xFF keeps bits 6 and 7
}

TEST_F(KrmCli, ProgramOnTheSimulatorLeavesTheChipHoldingTheExportedImages) {
  ASSERT_EQ(create(), 0);
  ASSERT_EQ(set({"MasterCode=4321", "AccessCode7=9998", "Partition3_3=1", "Addr=4"}), 0) << err.toStdString();
  const QByteArray rom = exported("--rom");
  const QByteArray eep = exported("--eep");
  ASSERT_EQ(rom.size(), 4096);
  ASSERT_EQ(eep.size(), 256);
  const QString dump = dir.filePath(QStringLiteral("chip"));
  ASSERT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--port"), QStringLiteral("1"),
                 QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"), dump}),
            0)
      << err.toStdString();
  const QByteArray flash = test::readFile(QDir(dump).filePath(QStringLiteral("flash.bin")));
  const QByteArray eeprom = test::readFile(QDir(dump).filePath(QStringLiteral("eeprom.bin")));
  ASSERT_GE(flash.size(), rom.size());
  EXPECT_EQ(flash.left(rom.size()), rom);
  EXPECT_EQ(eeprom, eep);
  EXPECT_EQ(eeprom.mid(0xFE, 2), QByteArray("\x43\x21", 2));
  EXPECT_EQ(eeprom.mid(0x0C, 2), QByteArray("\x99\x98", 2));
}

}  // namespace
}  // namespace quellor
