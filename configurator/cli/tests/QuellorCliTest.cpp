/*
 * Runs the command-line tool end to end through CliRunner: listing models, creating, setting and
 * showing values, exporting images and programming a simulated chip. Several tests reopen the
 * saved file with OpenedConfiguration, the window's own load path, and compare its ROM, EEPROM and
 * row tree with what the tool wrote or showed. Failure cases check the exit status: 1 for file,
 * value and programming failures, 2 for usage errors and 11 for a wrong chip. They also check that
 * refused edits, a full disk, an oversized file and non-regular targets leave existing files as
 * they were. POSIX mkfifo and a small mounted filesystem supply the odd targets.
 */
#include "IntelHex.h"
#include "OpenedConfiguration.h"
#include "QuellorCli.h"
#include "RefusalTexts.h"

#include "CliRunner.h"
#include "DeviceTestSupport.h"
#include "ProfileFile.h"
#include "SmallFilesystem.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace quellor {
namespace {

// This path overload takes a Latin-1 C string and resolves the name inside the fixture's dir.
struct Cli : ::testing::Test, test::CliRunner {
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// countRows counts each row plus every row under its children array, recursively; an empty array
// gives 0.
int countRows(const QJsonArray& rows) {
  int n = 0;
  for (const QJsonValue& v : rows) n += 1 + countRows(v.toObject().value(QStringLiteral("children")).toArray());
  return n;
}

TEST_F(Cli, ModelsListsTheCatalogue) {
  ASSERT_EQ(run({QStringLiteral("models")}), 0);
  const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 24);  // a header, then one line per model
  EXPECT_EQ(lines[1], QStringLiteral("0\tTVX500P001\tVX500P001\tVX500P001"));
  EXPECT_EQ(lines[9], QStringLiteral("8\tTTarsel\tTarsel\tТарсель"));
}

TEST_F(Cli, NewSetShowReproducesTheValues) {
  const QString file = path("a.tlc");
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o"), file}), 0) << err.toStdString();
  ASSERT_EQ(run({QStringLiteral("set"), file, QStringLiteral("Ipaddr=31"), QStringLiteral("Naz_sl3=Охранный")}), 0)
      << err.toStdString();
  ASSERT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--names")}), 0);
  // The first line of show is the configuration title with the model's display name.
  EXPECT_TRUE(out.startsWith(QStringLiteral("Конфигуратор. Тарсель\n")));
  const QStringList lines = out.split(u'\n');
  // lineOf finds the first line that starts with the row's name and a space. The space keeps a
  // name from matching a longer name that begins with it.
  auto lineOf = [&lines](const QString& name) {
    for (const QString& l : lines)
      if (l.startsWith(name + u' ')) return l;
    return QString();
  };
  // Each value follows its caption after two spaces.
  EXPECT_TRUE(lineOf(QStringLiteral("Ipaddr")).endsWith(QStringLiteral("  31")));
  EXPECT_TRUE(lineOf(QStringLiteral("Naz_sl3")).endsWith(QStringLiteral("  Охранный")));

  // The same values through the window's own load path.
  suite::RecordingPrompt prompt;
  // The saved file is reopened the way the window loads it, so the check does not depend on the
  // tool's own output.
  OpenedConfiguration config(DeviceContext{&prompt, &images, nullptr});
  ASSERT_TRUE(config.open(file));
  // Ipaddr is stored at ROM byte 0x2F20.
  EXPECT_EQ(config.device().Image.rom[0x2F20], 31);
  EXPECT_EQ(config.tree().find(u"Naz_sl3")->text(), QStringLiteral("Охранный"));
  // The dependent rows are shown as the window shows them after its refresh.
  EXPECT_TRUE(config.tree().find(u"Typ_iz3")->disabledLook());

  ASSERT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--json")}), 0);
  const QJsonObject json = QJsonDocument::fromJson(out.toUtf8()).object();
  EXPECT_EQ(json.value(QStringLiteral("model")).toString(), QStringLiteral("TTarsel"));
  // The JSON holds as many rows, nested ones included, as the window's tree.
  EXPECT_EQ(countRows(json.value(QStringLiteral("rows")).toArray()), config.tree().rowCount());
}

TEST_F(Cli, ARefusedOrUneditableValueLeavesTheFileByteIdentical) {
  const QString file = path("a.tlc");
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o"), file}), 0);
  const QByteArray before = test::readFile(file);
  // Ipaddr=7 would be accepted on its own, but one refused assignment rejects the whole call.
  EXPECT_EQ(run({QStringLiteral("set"), file, QStringLiteral("Ipaddr=7"), QStringLiteral("T_viklsl=31")}), 1);
  EXPECT_TRUE(err.startsWith(QStringLiteral("T_viklsl: ")));
  EXPECT_EQ(run({QStringLiteral("set"), file, QStringLiteral("NoSuchRow=1")}), 1);
  EXPECT_TRUE(err.contains(QStringLiteral("NoSuchRow")));
  EXPECT_EQ(test::readFile(file), before);
}

TEST_F(Cli, SetRefusesAValueWithTheTextTheWindowShowsForIt) {
  const QString file = path("a.tlc");
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o"), file}), 0);
  const QByteArray before = test::readFile(file);
  const struct {
    const char* assignment;
    QString refusal;
  } cases[] = {
      {"T_viklsl=31", refusal::outOfRange(1, 30)},  {"T_viklsl=0", refusal::outOfRange(1, 30)},
      {"Zadvklsl5=61", refusal::outOfRange(1, 60)}, {"T_viklsl=x", refusal::outOfRange(1, 30)},
      {"Naz_sl3=Нечто", refusal::wrongForm() + QStringLiteral("\rДопустимые значения: «Охранный», «Пожарный».")},
      {"Ipaddr=123", refusal::wrongForm() + QStringLiteral("\rДопустимые значения: «Автономный», 1-31.")},
  };
  // A non-number such as x gets the same range text as 31 or 0. Refusals that list the allowed
  // values join two lines with \r, which the tool prints as \n.
  for (const auto& c : cases) {
    const QString assignment = QString::fromUtf8(c.assignment);
    EXPECT_EQ(run({QStringLiteral("set"), file, assignment}), 1) << c.assignment;
    const QString name = assignment.section(u'=', 0, 0);
    // The whole of err must be exactly the row name, a colon and a space, the refusal, and one
    // newline.
    EXPECT_EQ(err, name + QStringLiteral(": ") + QString(c.refusal).replace(u'\r', u'\n') + u'\n') << c.assignment;
  }
  EXPECT_EQ(test::readFile(file), before);
}

TEST_F(Cli, BadFilesAndModelsGiveAMessageAndAFailureStatus) {
  // Passing sizeof minus the terminator keeps the leading NUL byte, where a QByteArray built from
  // a bare char pointer would stop.
  static constexpr char kJunk[] = "\x00\x01\x02 not a configuration";
  test::writeFile(path("junk.tlc"), QByteArray(kJunk, sizeof kJunk - 1));
  // This is a well-formed file whose model is not in the catalogue.
  test::writeFile(path("other.tlc"), "[DEVICES]\r\nType=TSomething\r\n");
  struct Case {
    QStringList args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{QStringLiteral("new"), QStringLiteral("TNothing"), QStringLiteral("-o"), path("n.tlc")}, 1, "Неизвестная модель"},
      {{QStringLiteral("show"), path("missing.tlc")}, 1, "Файл не найден"},
      {{QStringLiteral("show"), path("junk.tlc")}, 1, "не является файлом конфигурации"},
      {{QStringLiteral("export"), path("other.tlc"), QStringLiteral("--rom"), path("r.hex")}, 1, "не является"},
      {{QStringLiteral("frobnicate")}, 2, "Неизвестная команда"},
      {{}, 2, "Не указана команда"},
      {{QStringLiteral("show")}, 2, "Не указан файл"},
      {{QStringLiteral("export"), path("a.tlc"), QStringLiteral("--rom"), path("r"), QStringLiteral("--format"),
        QStringLiteral("srec")},
       2, "Неизвестный формат"},
      {{QStringLiteral("set"), path("a.tlc"), QStringLiteral("novalue")}, 2, "ИМЯ=ЗНАЧЕНИЕ"},
  };
  // Usage errors give 2: an unknown command, a missing command or file, an unknown format, or an
  // assignment without =. File and model errors give 1.
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), c.status) << c.args.join(u' ').toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
  }
  // Help exits with 0 and prints to out, both for the tool and for a single command.
  EXPECT_EQ(run({QStringLiteral("--help")}), 0);
  EXPECT_TRUE(out.contains(QStringLiteral("Команды:")));
  EXPECT_EQ(run({QStringLiteral("export"), QStringLiteral("--help")}), 0);
  EXPECT_TRUE(out.contains(QStringLiteral("--format ihex|bin")));
}

TEST_F(Cli, ExportWritesTheImageAsTheWindowWouldProgramIt) {
  const QString file = path("o.tlc");
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TVX500P001"), QStringLiteral("-o"), file}), 0);
  ASSERT_EQ(run({QStringLiteral("export"), file, QStringLiteral("--rom"), path("rom.hex"), QStringLiteral("--eep"),
                 path("eep.bin"), QStringLiteral("--format"), QStringLiteral("bin")}),
            0);
  // Without --format the ROM is written as Intel HEX, which fromIntelHex reads below. This export
  // replaces the binary rom.hex written just before.
  ASSERT_EQ(run({QStringLiteral("export"), file, QStringLiteral("--rom"), path("rom.hex")}), 0);
  EXPECT_TRUE(err.contains(QStringLiteral("заглушке")));  // placeholder images are named as such

  suite::RecordingPrompt prompt;
  OpenedConfiguration config(DeviceContext{&prompt, &images, nullptr});
  ASSERT_TRUE(config.open(file));
  // The exported ROM and EEPROM must equal the images the window builds from the same file.
  EXPECT_EQ(fromIntelHex(test::readFile(path("rom.hex"))), config.device().Image.rom);
  const QByteArray eep = test::readFile(path("eep.bin"));
  EXPECT_EQ(std::vector<std::uint8_t>(eep.begin(), eep.end()), config.device().Image.eep);

  const QString tarsel = path("t.tlc");
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o"), tarsel}), 0);
  // TTarsel has no EEPROM, so asking to export one fails with status 1.
  EXPECT_EQ(run({QStringLiteral("export"), tarsel, QStringLiteral("--eep"), path("t.eep")}), 1);
  EXPECT_TRUE(err.contains(QStringLiteral("нет памяти EEPROM")));
  EXPECT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o"), tarsel}), 1);  // exists
}

TEST_F(Cli, ASaveOntoAFullDiskFailsAndKeepsTheOldFile) {
  // After mounting, fill leaves the tiny filesystem no room, so the next save cannot be completed.
  suite::test::SmallFilesystem disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small filesystem here";
  const QString file = disk.path(QStringLiteral("a.tlc"));
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o"), file}), 0);
  const QByteArray before = test::readFile(file);
  disk.fill();
  // The message names the file and the cause, and the old content stays intact.
  EXPECT_EQ(run({QStringLiteral("set"), file, QStringLiteral("Ipaddr=12")}), 1);
  EXPECT_EQ(err, QStringLiteral("Не могу записать в %1\nПричина: нет места на диске.\n").arg(file));
  EXPECT_EQ(test::readFile(file), before);
  EXPECT_EQ(run({QStringLiteral("export"), file, QStringLiteral("--rom"), disk.path(QStringLiteral("r.hex"))}), 1);
  // A failed export leaves no partial r.hex behind.
  EXPECT_FALSE(QFileInfo::exists(disk.path(QStringLiteral("r.hex"))));
}

TEST_F(Cli, ExportReplacesBothFilesOrNeitherAndNeverADeviceOrFifo) {
  const QString file = path("o.tlc");
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TVX500P001"), QStringLiteral("-o"), file}), 0);
  const QString rom = path("rom.hex");
  const QString fifo = path("pipe.hex");
  test::writeFile(rom, "old rom");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // eep.hex is made a directory, which is another kind of non-regular target.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("eep.hex")));
  struct Case {
    QString rom, eep;
  };
  // Each pair has one non-regular target. In the third, only the ROM target is the FIFO, yet e.hex
  // must not appear, so every target is checked before any is written.
  const Case cases[] = {{rom, path("eep.hex")}, {rom, fifo}, {fifo, path("e.hex")}};
  for (const Case& c : cases) {
    EXPECT_EQ(run({QStringLiteral("export"), file, QStringLiteral("--rom"), c.rom, QStringLiteral("--eep"), c.eep}), 1)
        << c.eep.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("это не обычный файл"))) << err.toStdString();
  }
  // rom.hex keeps its old text even in the cases where only the EEPROM target was bad.
  EXPECT_EQ(test::readFile(rom), QByteArray("old rom"));
  EXPECT_FALSE(QFileInfo::exists(path("e.hex")));
  // The FIFO is not replaced by a regular file.
  EXPECT_FALSE(QFileInfo(fifo).isFile());
}

TEST_F(Cli, FilesThatCannotBeReadSayWhy) {
  const QString big = path("big.tlc");
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // resize makes the file one byte over the size limit without writing any content.
    ASSERT_TRUE(f.resize(ProfileFile::kMaxFileSize + 1));
  }
  const QString fifo = path("pipe.tlc");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // A file this size is refused, and the reason is given in the message.
  EXPECT_EQ(run({QStringLiteral("show"), big}), 1);
  EXPECT_EQ(err, QStringLiteral("Не удалось прочитать файл %1: файл слишком большой\n").arg(big));
  // A FIFO given to set is refused as not a regular file.
  EXPECT_EQ(run({QStringLiteral("set"), fifo, QStringLiteral("Ipaddr=12")}), 1);
  EXPECT_TRUE(err.contains(QStringLiteral("это не обычный файл"))) << err.toStdString();
}

TEST_F(Cli, NewSaysWhenTheConfigurationRestsOnAPlaceholderImage) {
  // TKestra has no factory firmware here, so new still succeeds but warns and names
  // FirmwareImageStore's user folder.
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TKestra"), QStringLiteral("-o"), path("k.tlc")}), 0);
  EXPECT_TRUE(err.startsWith(QStringLiteral("Внимание: Заводская прошивка прибора не найдена"))) << err.toStdString();
  EXPECT_TRUE(err.contains(FirmwareImageStore::userFolder())) << err.toStdString();
}

TEST_F(Cli, ProgramRunsOnTheSimulatorAndLeavesTheChipHoldingTheImage) {
  // The three models include TKestra, which rests on a placeholder image.
  for (const char* model : {"TTarsel", "TVX500P001", "TKestra"}) {
    const QString file = path(model) + QStringLiteral(".tlc");
    ASSERT_EQ(run({QStringLiteral("new"), QString::fromLatin1(model), QStringLiteral("-o"), file}), 0);
    const QString dump = path(model) + QStringLiteral("-dump");
    const QString trace = path(model) + QStringLiteral(".trace");
    // With --simulate-fast, the dump directory receives flash.bin and eeprom.bin, and the trace
    // file receives the commands sent.
    ASSERT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--port"), QStringLiteral("1"),
                   QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"), dump, QStringLiteral("--trace"),
                   trace}),
              0)
        << model << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Программирование завершено успешно")));
    EXPECT_TRUE(out.contains(QStringLiteral("Время программирования: ")));

    suite::RecordingPrompt prompt;
    OpenedConfiguration config(DeviceContext{&prompt, &images, nullptr});
    ASSERT_TRUE(config.open(file));
    const QByteArray flash = test::readFile(QDir(dump).filePath(QStringLiteral("flash.bin")));
    const auto& rom = config.device().Image.rom;
    // The chip's memories may be longer than the images, so only the image-sized prefix is
    // compared. The size check first keeps the raw pointer read inside the dump.
    ASSERT_GE(static_cast<std::size_t>(flash.size()), rom.size()) << model;
    EXPECT_TRUE(std::equal(rom.begin(), rom.end(), reinterpret_cast<const std::uint8_t*>(flash.constData())));
    const QByteArray eeprom = test::readFile(QDir(dump).filePath(QStringLiteral("eeprom.bin")));
    const auto& eep = config.device().Image.eep;
    ASSERT_GE(static_cast<std::size_t>(eeprom.size()), eep.size()) << model;
    EXPECT_TRUE(std::equal(eep.begin(), eep.end(), reinterpret_cast<const std::uint8_t*>(eeprom.constData())));
    const QByteArray lines = test::readFile(trace);
    EXPECT_TRUE(lines.startsWith("ProgrammingEnable ")) << lines.left(80).toStdString();
    EXPECT_TRUE(lines.contains(" wait ")) << model;
  }
}

TEST_F(Cli, ProgramReportsAWrongChipAndBadOptions) {
  const QString file = path("k.tlc");
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TKestra"), QStringLiteral("-o"), file}), 0);
  // TKestra on a simulated ATmega8 gives status 11 and the wrong-chip text.
  EXPECT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--port"), QStringLiteral("1"),
                 QStringLiteral("--simulate=ATmega8"), QStringLiteral("--simulate-fast")}),
            11);
  EXPECT_TRUE(err.contains(QStringLiteral("Не соответствует тип микросхемы.")));
  // --chip-dump alone, an unknown chip and a non-numeric port are all usage errors with status 2.
  EXPECT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--chip-dump"), path("d")}), 2);
  EXPECT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--simulate=Z80")}), 2);
  EXPECT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--port"), QStringLiteral("x")}), 2);
  // With no cable on the simulated port, programming fails with status 1 and the message asks to
  // check the cable.
  EXPECT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--port"), QStringLiteral("1"),
                 QStringLiteral("--simulate-no-cable"), QStringLiteral("--simulate-fast")}),
            1);
  EXPECT_TRUE(err.contains(QStringLiteral("Проверьте подключение кабеля программирования.")));
}

}  // namespace
}  // namespace quellor
