// The output modules (8A, 8Б, 8C, 9) and the valve control unit on the
// command line: new, show, set and export give what the inspector gives.
#include "QuellorCli.h"

#include "CliRunner.h"
#include "DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace quellor {
namespace {

struct OutputModuleCli : ::testing::Test, test::CliRunner {
  // A new configuration of the model, saved under its class name and tag.
  QString create(const char* className, const char* tag = "") {
    return CliRunner::create(className,
                             QString::fromLatin1(className) + QString::fromLatin1(tag) + QStringLiteral(".tlc"));
  }

  // The ROM image as "export --format bin" writes it.
  QByteArray exported(const QString& file) {
    const QString rom = path(QStringLiteral("rom.bin"));
    EXPECT_EQ(run({QStringLiteral("export"), file, QStringLiteral("--rom"), rom, QStringLiteral("--format"),
                   QStringLiteral("bin")}),
              0)
        << err.toStdString();
    return test::readFile(rom);
  }
};

int byteOf(const QByteArray& image, int address) { return static_cast<std::uint8_t>(image.at(address)); }

// The line of "show --names" for a row: name, caption and value.
QString lineOf(const QString& shown, const QString& name) {
  for (const QString& line : shown.split(u'\n'))
    if (line.startsWith(name + u' ')) return line.simplified();
  return {};
}

TEST_F(OutputModuleCli, DeviceRowsAreCaptionedPerModelAndStoreTheirNumber) {
  const struct {
    const char* className;
    const char* caption;
    const char* adr1;  // the factory state of device 1
  } cases[] = {
      {"TTarsel8A", "Орвино №", "[X]"},
      {"TTarsel8B", "Орвино №", "[X]"},
      {"TTarsel8C", "Орвино №", "[X]"},
      {"TTarsel9", "Тарсель №", "[ ]"},
  };
  for (const auto& c : cases) {
    const QString file = create(c.className);
    ASSERT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--names")}), 0);
    for (int n : {1, 5, 31})
      EXPECT_TRUE(lineOf(out, QStringLiteral("Adr%1").arg(n)).contains(QString::fromUtf8(c.caption) + QString::number(n)))
          << c.className << ' ' << n;
    EXPECT_TRUE(lineOf(out, QStringLiteral("Adr1")).endsWith(QString::fromLatin1(c.adr1))) << c.className;

    ASSERT_EQ(run({QStringLiteral("set"), file, QStringLiteral("Adr31=1"), QStringLiteral("Adr5=0")}), 0)
        << err.toStdString();
    const QByteArray rom = exported(file);
    EXPECT_EQ(byteOf(rom, 0x2F1F), 31) << c.className;
    EXPECT_EQ(byteOf(rom, 0x2F05), 0) << c.className;
    EXPECT_EQ(shown(file, QStringLiteral("Adr31")), QStringLiteral("1"));
  }
  // Unchecking a device of the 8A's factory image.
  const QString file = create("TTarsel8A", "-25");
  ASSERT_EQ(run({QStringLiteral("set"), file, QStringLiteral("Adr25=0")}), 0);
  EXPECT_EQ(byteOf(exported(file), 0x2F19), 0);
}

TEST_F(OutputModuleCli, TheValveUnitShowsAndStoresItsValves) {
  const QString file = create("TBUKTarsel");
  ASSERT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--names")}), 0);
  const char* factory[] = {"5", "10", "15", "20"};
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(lineOf(out, QStringLiteral("Klapan%1").arg(n)),
              QStringLiteral("Klapan%1 Время переключения клапана %1 (c.) %2").arg(n).arg(QString::fromLatin1(factory[n - 1])));
  EXPECT_EQ(lineOf(out, QStringLiteral("Adr1")), QString());

  ASSERT_EQ(run({QStringLiteral("set"), file, QStringLiteral("Klapan2=0"), QStringLiteral("Klapan4=255")}), 0)
      << err.toStdString();
  const QByteArray rom = exported(file);
  EXPECT_EQ(byteOf(rom, 0x2E80), 5);
  EXPECT_EQ(byteOf(rom, 0x2E81), 0);
  EXPECT_EQ(byteOf(rom, 0x2E83), 255);
  EXPECT_EQ(shown(file, QStringLiteral("Klapan2")), QStringLiteral("0"));
}

const char* const kAllFive[] = {"TTarsel8A", "TTarsel8B", "TTarsel8C", "TTarsel9", "TBUKTarsel"};

TEST_F(OutputModuleCli, AStoredNetworkAddressOf0Or255ShowsStandaloneInEveryModel) {
  for (const char* className : kAllFive) {
    for (const char* stored : {"0", "255"}) {
      const QString file = path(QStringLiteral("ip.tlc"));
      test::writeFile(file, QByteArray("[DEVICES]\r\nType=") + className + "\r\n[MEMORY]\r\n$2F20=" + stored + "\r\n");
      EXPECT_EQ(shown(file, QStringLiteral("Ipaddr")), QStringLiteral("Автономный")) << className << ' ' << stored;
    }
    const QString file = create(className);
    ASSERT_EQ(run({QStringLiteral("set"), file, QStringLiteral("Ipaddr=Автономный")}), 0) << err.toStdString();
    EXPECT_EQ(byteOf(exported(file), 0x2F20), 255) << className;
  }
}

// Dl_paus3 and Dl_paus4 cannot be set, a network address outside the list is
// refused, and a row the model lacks is named; the file stays as it was.
TEST_F(OutputModuleCli, WhatTheModelsDoNotTakeLeavesTheFileAsItWas) {
  for (const char* className : kAllFive) {
    const QString file = create(className);
    const QByteArray before = test::readFile(file);
    const struct {
      const char* assignment;
      const char* message;
    } cases[] = {
        {"Dl_paus3=5", "Параметр Dl_paus3 сейчас нельзя изменить.\n"},
        {"Dl_paus4=Нет импульсного периодического включения", "Параметр Dl_paus4 сейчас нельзя изменить.\n"},
        {"Ipaddr=32", "Ipaddr: Проверьте правильность ввода поля.\nДопустимые значения: «Автономный», 1-31.\n"},
        {"Sp_rely4=1", "Нет параметра Sp_rely4 (имена: quellor-cli show --names).\n"},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(run({QStringLiteral("set"), file, QStringLiteral("Dl_paus1=7"), QString::fromUtf8(c.assignment)}), 1)
          << className << ' ' << c.assignment;
      EXPECT_EQ(err, QString::fromUtf8(c.message)) << className;
    }
    EXPECT_EQ(test::readFile(file), before) << className;
  }
}

// A file with junk values and keys of another model opens on the command
// line, and setting a value writes back the model's keys only.
TEST_F(OutputModuleCli, AFileWithJunkOpensAndSavesOnlyTheModelsKeys) {
  for (const char* className : kAllFive) {
    const QString file = path(QStringLiteral("junk.tlc"));
    test::writeFile(file, QByteArray("[DEVICES]\r\nType=") + className +
                              "\r\n[MEMORY]\r\n$2F20=xyz\r\n$2F52=999\r\n$2F26=5\r\n");
    EXPECT_EQ(shown(file, QStringLiteral("Zad_rel1")), QStringLiteral("231")) << className;
    EXPECT_EQ(shown(file, QStringLiteral("Naz_sl1")), std::nullopt);
    ASSERT_EQ(run({QStringLiteral("set"), file, QStringLiteral("Zad_rel2=3")}), 0) << err.toStdString();
    const QByteArray saved = test::readFile(file);
    EXPECT_TRUE(saved.contains("$2F26=5\r\n"));   // another model's key, kept as it was
    EXPECT_TRUE(saved.contains("$2F53=3\r\n"));
    EXPECT_FALSE(saved.contains("$2F21="));       // nothing of the panel's other bytes
    EXPECT_EQ(saved.count("\r\n$"), qsizetype{std::string_view(className) == "TBUKTarsel" ? 18 : 45} + 1)
        << className;
  }
}

}  // namespace
}  // namespace quellor
