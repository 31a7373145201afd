// The fire-suppression panel (TTarselPT) on the command line: new, set,
// show and export give what the inspector gives, the copied fire flags
// included.
#include "IntelHex.h"
#include "QuellorCli.h"
#include "RefusalTexts.h"

#include "CliRunner.h"
#include "DeviceTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellor {
namespace {

struct FireSuppressionCli : ::testing::Test, test::CliRunner {
  const QString file = dir.filePath(QStringLiteral("pt.tlc"));

  int set(std::initializer_list<const char*> assignments) {
    QStringList args{QStringLiteral("set"), file};
    for (const char* a : assignments) args << QString::fromUtf8(a);
    return run(args);
  }
  // The value "show --names" prints for a row, check rows as "1" or "0".
  QString shown(const QString& name) {
    for (const QString& line : out.split(u'\n')) {
      if (!line.startsWith(name + u' ')) continue;
      if (line.endsWith(QStringLiteral("[X]"))) return QStringLiteral("1");
      if (line.endsWith(QStringLiteral("[  ]"))) return QStringLiteral("0");
      return line.section(QStringLiteral("  "), -1).trimmed();
    }
    return QStringLiteral("<no row>");
  }
  QStringList shownAll(std::initializer_list<const char*> names) {
    EXPECT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--names")}), 0) << err.toStdString();
    QStringList values;
    for (const char* name : names) values << shown(QString::fromLatin1(name));
    return values;
  }
  // The program memory that export writes.
  std::vector<std::uint8_t> exported() {
    const QString rom = dir.filePath(QStringLiteral("rom.bin"));
    QFile::remove(rom);
    EXPECT_EQ(run({QStringLiteral("export"), file, QStringLiteral("--rom"), rom, QStringLiteral("--format"),
                   QStringLiteral("bin")}),
              0)
        << err.toStdString();
    const QByteArray bytes = test::readFile(rom);
    return {bytes.begin(), bytes.end()};
  }
};

TEST_F(FireSuppressionCli, ANewConfigurationShowsAndExportsTheFactoryValuesWithTheCopiedFireFlags) {
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarselPT"), QStringLiteral("-o"), file}), 0)
      << err.toStdString();
  EXPECT_EQ(shownAll({"Ipaddr", "Typ_iz1", "Typ_iz2", "Typ_iz3", "Rel1_p1", "Rel1_p2", "Rel1_p3", "Rel1_ili1_sl2",
                      "Rel1_ili1_sl3", "Zad_rel1", "Zad_rel2", "Dl_rel1", "Dl_rel2", "OnOffAutom", "IncludeLight"}),
            (QStringList{"2", "Активный", "Активный", "Активный", "1", "0", "0", "1", "1", "30", "Нет задержки", "2",
                         "Без выключения, выключение по сбросу", "1", "1"}));
  const std::vector<std::uint8_t> rom = exported();
  ASSERT_GT(rom.size(), 0x2F6Eu);
  EXPECT_EQ(rom[0x2F34], 0x11);
  EXPECT_EQ(rom[0x2F3F], 0x11);
}

TEST_F(FireSuppressionCli, SetWritesBothFireFlagBytesAndTheAutomationBitsAndRefusesOutOfRange) {
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarselPT"), QStringLiteral("-o"), file}), 0);
  ASSERT_EQ(set({"Rel1_p2=1"}), 0) << err.toStdString();
  std::vector<std::uint8_t> rom = exported();
  EXPECT_EQ(rom[0x2F34], 0x13);
  EXPECT_EQ(rom[0x2F3F], 0x13);

  ASSERT_EQ(set({"OnOffAutom=0"}), 0) << err.toStdString();
  EXPECT_EQ(exported()[0x2F6E], 0x05);
  ASSERT_EQ(set({"IncludeLight=0"}), 0) << err.toStdString();
  EXPECT_EQ(exported()[0x2F6E], 0x04);
  EXPECT_EQ(shownAll({"OnOffAutom", "IncludeLight", "Rel1_p2"}), (QStringList{"0", "0", "1"}));

  const QByteArray before = test::readFile(file);
  EXPECT_EQ(set({"Zad_rel1=5", "T_viklsl=31"}), 1);
  EXPECT_EQ(err, QStringLiteral("T_viklsl: ") + refusal::outOfRange(1, 30).replace(u'\r', u'\n') + u'\n');
  EXPECT_EQ(set({"Naz_sl1=Охранный"}), 1);  // a panel row this model lacks
  EXPECT_TRUE(err.contains(QStringLiteral("Naz_sl1")));
  EXPECT_EQ(test::readFile(file), before);
}

// A file whose 0x2F34 is 0x05 shows loops 1 and 3 and exports the copy in 0x2F3F.
TEST_F(FireSuppressionCli, AFileOpensWithTheLaunchFireFlagsCopiedIntoTheStationOutputs) {
  test::writeFile(file, "[DEVICES]\r\nName=TarselPT\r\nType=TTarselPT\r\n\r\n[MEMORY]\r\n$2F34=5\r\n$2F20=junk\r\n");
  EXPECT_EQ(shownAll({"Rel1_p1", "Rel1_p2", "Rel1_p3", "Ipaddr", "T_viklsl"}),
            (QStringList{"1", "0", "1", "Автономный", "0"}));
  const std::vector<std::uint8_t> rom = exported();
  EXPECT_EQ(rom[0x2F34], 0x05);
  EXPECT_EQ(rom[0x2F3F], 0x05);
}

}  // namespace
}  // namespace quellor
