// The Lumeda controllers and relay unit on the command line: display texts
// set, shown and exported as device codes, refused characters and values
// that leave the file as it was, files with bytes that are no device codes,
// and a controller programmed on the simulated cable holding the exported
// image.
#include "DeviceCharset.h"
#include "QuellorCli.h"
#include "RefusalTexts.h"

#include "CliRunner.h"
#include "DeviceTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

#include <gtest/gtest.h>

namespace quellor {
namespace {

struct LumedaCli : ::testing::Test, test::CliRunner {
  // The value "show --json" gives a row.
  QString shown(const QString& file, const QString& name) {
    // The check is non-fatal. If show fails, the lookup below still runs on whatever out holds;
    // invalid JSON gives an empty rows array and so the sentinel text.
    EXPECT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--json")}), 0) << err.toStdString();
    // This is a depth-first search through nested children arrays, and std::function is needed
    // because the lambda calls itself. A row whose name matches but has no value key is not taken;
    // its children are searched instead.
    std::function<QString(const QJsonArray&)> find = [&](const QJsonArray& rows) -> QString {
      for (const QJsonValue& v : rows) {
        const QJsonObject row = v.toObject();
        if (row.value(QStringLiteral("name")).toString() == name && row.contains(QStringLiteral("value")))
          return row.value(QStringLiteral("value")).toString();
        const QString inside = find(row.value(QStringLiteral("children")).toArray());
        // The sentinel text means the subtree did not hold the row, so the search moves on to the
        // next sibling.
        if (inside != QStringLiteral("<no row>")) return inside;
      }
      return QStringLiteral("<no row>");
    };
    return find(QJsonDocument::fromJson(out.toUtf8()).object().value(QStringLiteral("rows")).toArray());
  }
  QByteArray exportedRom(const QString& file) {
    const QString rom = path(QStringLiteral("rom.bin"));
    // The old image is removed first, so a failed export cannot leave an earlier call's image to
    // be read back as this one's.
    QFile::remove(rom);
    EXPECT_EQ(run({QStringLiteral("export"), file, QStringLiteral("--rom"), rom, QStringLiteral("--format"),
                   QStringLiteral("bin")}),
              0)
        << err.toStdString();
    return test::readFile(rom);
  }
};

TEST_F(LumedaCli, TextsAreStoredAsDeviceCodesAndShownWithTheSharedCodesLatin) {
  const QString file = create("TLumedaA", QStringLiteral("a.tlc"));
  ASSERT_EQ(set(file, {QStringLiteral("AlarmMessage1=Тест"), QStringLiteral("CaptionZone4=Зона 4")}), 0)
      << err.toStdString();
  const QByteArray rom = exportedRom(file);
  // The export gives the raw device codes at each text's offset. Show then prints letters that
  // share a device code with a Latin letter as that Latin letter, so the Cyrillic input does not
  // come back as it was typed.
  EXPECT_EQ(rom.mid(0x254, 6), QByteArray::fromHex("546563BF2000"));
  EXPECT_EQ(rom.mid(0x290, 12), QByteArray::fromHex("A46FBD612034202020202000"));
  EXPECT_EQ(shown(file, QStringLiteral("AlarmMessage1")), QStringLiteral("Tecт"));
  EXPECT_EQ(shown(file, QStringLiteral("CaptionZone4")), QStringLiteral("Зoнa 4"));
}

TEST_F(LumedaCli, ARefusedValueLeavesTheFileAsItWas) {
  const QString file = create("TLumedaA", QStringLiteral("a.tlc"));
  const QByteArray before = test::readFile(file);
  struct Case {
    const char* assignment;
    QString refusal;
  };
  // Each case is refused for its own reason: a character with no device code, 17 digits against a
  // limit of 16, and an Addr of 32 refused with the wrong-form text.
  const Case cases[] = {
      {"CaptionZone4=Дом№5", charset::badCharacter(4)},
      {"UserMessageProg1=12345678901234567", charset::tooLong(16)},
      {"Addr=32", refusal::wrongForm()},
  };
  for (const Case& c : cases) {
    // The refused edit comes after one that would be accepted: nothing is saved.
    EXPECT_EQ(set(file, {QStringLiteral("RelDelay1=7"), QString::fromUtf8(c.assignment)}), 1) << c.assignment;
    // Refusal texts break lines with \r while the command line prints \n, so the expected text is
    // converted before the substring match.
    EXPECT_TRUE(err.contains(QString(c.refusal).replace(u'\r', u'\n'))) << err.toStdString();
    // The file is compared byte for byte with the file as created, so the accepted RelDelay1 edit
    // from the same call must not have been written either.
    EXPECT_EQ(test::readFile(file), before) << c.assignment;
  }
}

// Bytes that are no device codes (0x7E, 0x80, 0xFF, a 0 inside the text)
// show as spaces; the file opens and exports them unchanged.
TEST_F(LumedaCli, AFileWithBytesThatAreNoDeviceCodesOpensAndKeepsThem) {
  const QString file = path(QStringLiteral("odd.tlc"));
  // These keys name ROM addresses directly, $005C being byte 0x5C, and the export checks below
  // read those addresses back.
  test::writeFile(file,
                  "[DEVICES]\r\nType=TLumedaPT\r\n\r\n[MEMORY]\r\n"
                  "$005C=126\r\n$005D=128\r\n$005E=80\r\n$005F=0\r\n$0060=255\r\n$0061=77\r\n"
                  "$0068=200\r\n$0069=1000\r\n$006A=junk\r\n");  // junk reads as 255
  // The two bytes with no device code show as spaces before the P, and nothing after the zero byte
  // appears in the shown text.
  EXPECT_EQ(shown(file, QStringLiteral("AlarmMessage1")), QStringLiteral("  P"));
  EXPECT_EQ(shown(file, QStringLiteral("CaptionZone1")), QStringLiteral("\""));
  const QByteArray rom = exportedRom(file);
  // The export keeps each stored byte as it was, including the 0 and the 0xFF that the shown text
  // hid.
  EXPECT_EQ(rom.mid(0x5C, 6), QByteArray::fromHex("7E805000FF4D"));
  // The values reduce to one byte each: 200 is 0xC8, 1000 mod 256 = 232 = 0xE8, and the unparsable
  // text becomes 0xFF.
  EXPECT_EQ(rom.mid(0x68, 3), QByteArray::fromHex("C8E8FF"));
}

// A place stores its loop's index, a subscriber keeps the other bits of its
// byte, a stored count outside 1..9 shows 1.
TEST_F(LumedaCli, PlacesSubscribersAndCountsFromFilesOfOtherPrograms) {
  const QString file = path(QStringLiteral("other.tlc"));
  test::writeFile(file, "[DEVICES]\r\nType=TLumedaA\r\n\r\n[MEMORY]\r\n$0841=166\r\n");
  // 166 is 0xA6. Its low part 0x26 matches no subscriber kind, so the row shows empty, and the top
  // bit 0x80 belongs to the rest of the byte.
  EXPECT_EQ(shown(file, QStringLiteral("Abon5")), QString());  // kind 0x26 is no item
  const QString loop = QStringLiteral("RS485/2  ППКОП Орвино 40 (9)  шлейф 2");
  ASSERT_EQ(set(file, {QStringLiteral("Abon5=Орвино"), QStringLiteral("Place3_4=") + loop}), 0) << err.toStdString();
  QByteArray rom = exportedRom(file);
  // 0xA6 becomes 0xA7 because only the subscriber's part changed and the 0x80 bit stayed. Setting
  // Нет below leaves just 0x80.
  EXPECT_EQ(static_cast<std::uint8_t>(rom[0x841]), 0xA7);
  EXPECT_EQ(static_cast<std::uint8_t>(rom[0xEB]), 80);
  // The long loop caption round-trips: the place is stored as a single byte at 0xEB, and show
  // rebuilds the caption from it.
  EXPECT_EQ(shown(file, QStringLiteral("Place3_4")), loop);
  ASSERT_EQ(set(file, {QStringLiteral("Abon5=Нет")}), 0) << err.toStdString();
  EXPECT_EQ(static_cast<std::uint8_t>(exportedRom(file)[0x841]), 0x80);

  // Both 0 and 12 lie outside 1..9, and either one shows as 1.
  for (const char* stored : {"0", "12"}) {
    const QString n = path(QStringLiteral("n.tlc"));
    test::writeFile(n, QByteArray("[DEVICES]\r\nType=TLumedaN\r\n\r\n[MEMORY]\r\n$3F8A=") + stored + "\r\n");
    EXPECT_EQ(shown(n, QStringLiteral("Knf")), QStringLiteral("1")) << stored;
  }
}

TEST_F(LumedaCli, RelayUnitCountsAndGroupsThroughTheCommandLine) {
  const QString file = create("TLumedaN", QStringLiteral("n.tlc"));
  ASSERT_EQ(set(file, {QStringLiteral("Knf=9"), QStringLiteral("Adpl=63"), QStringLiteral("Copz5=Однократное включение"),
                       QStringLiteral("Cko2=200"), QStringLiteral("Msk1_6=1")}),
            0)
      << err.toStdString();
  const QByteArray rom = exportedRom(file);
  // Knf=9 and Adpl=63 give 0x09 and 0x3F at 0x3F8A and 0x3F8B.
  EXPECT_EQ(rom.mid(0x3F8A, 3), QByteArray::fromHex("093FC0"));
  EXPECT_EQ(static_cast<std::uint8_t>(rom[0x3FA1]), 200);
  // 10 lies past the 1..9 range, so the set fails with status 1 and show still gives the 9 saved
  // before.
  EXPECT_EQ(set(file, {QStringLiteral("Knf=10")}), 1);
  EXPECT_EQ(shown(file, QStringLiteral("Knf")), QStringLiteral("9"));
}

TEST_F(LumedaCli, ProgrammingOnTheSimulatorLeavesTheChipHoldingTheExportedImage) {
  for (const char* model : {"TLumedaA", "TLumedaPT", "TLumedaN"}) {
    const QString file = create(model, QString::fromLatin1(model) + QStringLiteral(".tlc"));
    // The relay unit has no Addr or display texts, so it gets its own edits. The controllers also
    // get a Cyrillic letter and braces in a message text.
    const QStringList edits = qstrcmp(model, "TLumedaN") == 0
                                  ? QStringList{QStringLiteral("Adpl=5"), QStringLiteral("Con3=77")}
                                  : QStringList{QStringLiteral("Addr=5"), QStringLiteral("CaptionZone2=Склад 2"),
                                                QStringLiteral("UserMessageProg1=Ёлка {1}")};
    ASSERT_EQ(set(file, edits), 0) << model << err.toStdString();
    const QByteArray rom = exportedRom(file);
    // The chip dump is a directory into which the simulator writes flash.bin.
    const QString dump = path(QString::fromLatin1(model) + QStringLiteral("-chip"));
    ASSERT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--port"), QStringLiteral("1"),
                   QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"), dump}),
              0)
        << model << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Программирование завершено успешно"))) << err.toStdString();
    const QByteArray flash = test::readFile(QDir(dump).filePath(QStringLiteral("flash.bin")));
    // The exported image is 16384 bytes for all three models, and only that prefix of the dumped
    // flash is compared.
    ASSERT_EQ(rom.size(), 16384) << model;
    EXPECT_EQ(flash.left(rom.size()), rom) << model;
  }
}

}  // namespace
}  // namespace quellor
