// "quellor-cli series" on the simulator: the questions on the terminal, the
// log, and what is refused before any device is written.
#include "CliRunner.h"
#include "SeriesCommand.h"
#include "StreamPrompt.h"

#include "core/Crc32.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace quellor {
namespace {

// Runs the series command in-process on site.tlc, a fresh TOrvino configuration that the
// constructor creates through CliRunner. Answers are fed from a string, and stdout and stderr are
// collected in out and err. logLines reads the CSV log: it checks the UTF-8 BOM, splits on CRLF
// and drops the header row, and column takes one semicolon-separated field from every remaining
// row. exported runs export to a binary image, so a test can recompute the CRC a device should
// have received. Tests check exit statuses, prompts and the summary on stdout, the log columns,
// and that refused runs never prompt for a device or create the log.
struct SeriesCli : ::testing::Test, test::CliRunner {
  SeriesCli() { file = create("TOrvino", QStringLiteral("site.tlc")); }

  // Runs the series with `answers` typed on the terminal.
  int series(const QStringList& options, const QString& answers = {}) {
    out.clear();
    err.clear();
    // QTextStream needs a modifiable QString, so the answers are copied; the ReadOnly mode keeps
    // the stream from writing to them.
    QString typed = answers;
    QTextStream in(&typed, QIODevice::ReadOnly), o(&out), e(&err);
    StreamPrompt prompt(e, false);
    const int status = runSeriesCommand(file, options, images, prompt, in, o, e);
    o.flush();
    e.flush();
    return status;
  }
  QStringList logLines() const {
    QFile f(logPath);
    // With no log file the result is empty, so column() also returns an empty list.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // mid(3) skips the three BOM bytes. SkipEmptyParts keeps a trailing CRLF from adding an empty
    // row.
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The first row is the header and is not a device.
    return lines.mid(1);
  }
  QStringList column(int index) const {
    QStringList values;
    // value() gives an empty string for a short row instead of reading out of range.
    for (const QString& line : logLines()) values << line.split(u';').value(index);
    return values;
  }
  QByteArray exported(const QString& config, const char* option) {
    const QString image = path(QStringLiteral("image.bin"));
    // Removing the old image first means a failed export cannot leave a previous image to be read
    // back.
    QFile::remove(image);
    EXPECT_EQ(run({QStringLiteral("export"), config, QString::fromLatin1(option), image, QStringLiteral("--format"),
                   QStringLiteral("bin")}),
              0)
        << err.toStdString();
    QFile f(image);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QString file;
  const QString logPath = path(QStringLiteral("series.csv"));
};

TEST_F(SeriesCli, FiveDevicesWithTheThirdMissingGiveFourWrittenAfterARetry) {
  const QStringList options{QStringLiteral("--vary"), QStringLiteral("Addr=1"), QStringLiteral("--count"),
                            QStringLiteral("5"),      QStringLiteral("--log"),  logPath,
                            QStringLiteral("--simulate-fast"), QStringLiteral("--simulate-missing=3")};
  // Enter before each device; after the third fails: retry, then skip.
  EXPECT_EQ(series(options, QStringLiteral("\n\n\n\ns\n\n\n")), 1) << err.toStdString();
  // Column 4 holds the varied address. Device 3 has two rows: one failed attempt and one skip. The
  // summary counts two failed attempts and one skipped device, and the exit status is 1 because
  // not every device was written.
  EXPECT_EQ(column(4), (QStringList{"1", "2", "3", "3", "4", "5"}));
  EXPECT_EQ(column(7), (QStringList{"записан", "записан", "ошибка", "пропущен", "записан", "записан"}));
  EXPECT_TRUE(out.contains(QStringLiteral("Подключите прибор 3 (Addr = 3) и нажмите Enter (q — остановить)")));
  EXPECT_TRUE(out.contains(QStringLiteral("Прибор 3 не записан: ")));
  EXPECT_TRUE(out.contains(QStringLiteral("Записано приборов: 4, неудачных попыток: 2, пропущено: 1.")));
  EXPECT_TRUE(out.contains(QStringLiteral("Журнал: ") + logPath));
  // Column 2 holds the configuration's file name without its folder.
  EXPECT_EQ(column(2).first(), QStringLiteral("site.tlc"));

  // A device's CRC is that of the image "set Addr=N" and "export" give, and the file is unchanged.
  const QString copy = path(QStringLiteral("copy.tlc"));
  ASSERT_TRUE(QFile::copy(file, copy));
  ASSERT_EQ(set(copy, {QStringLiteral("Addr=4")}), 0) << err.toStdString();
  // Setting Addr=4 on a copy and exporting ROM followed by EEPROM rebuilds the image of device 4.
  // Its CRC must equal column 6 of the fifth row, which is index 4.
  const QByteArray image = exported(copy, "--rom") + exported(copy, "--eep");
  EXPECT_EQ(column(6).value(4), suite::crc32Text(suite::crc32(image)));
  EXPECT_NE(column(6).value(3), column(6).value(4));
  EXPECT_EQ(shown(file, QStringLiteral("Addr")), shown(path(QStringLiteral("site.tlc")), QStringLiteral("Addr")));
}

TEST_F(SeriesCli, AllWrittenExitsZeroAndQOrTheEndOfInputStops) {
  // Addr=7:2 starts at 7 and steps by 2, so two devices get 7 and 9.
  const QStringList options{QStringLiteral("--vary"), QStringLiteral("Addr=7:2"), QStringLiteral("--log"), logPath,
                            QStringLiteral("--simulate-fast")};
  EXPECT_EQ(series(options + QStringList{QStringLiteral("--count"), QStringLiteral("2")}, QStringLiteral("\n\n")), 0)
      << err.toStdString();
  EXPECT_EQ(column(4), (QStringList{"7", "9"}));
  // Open-ended: runs until "q".
  EXPECT_EQ(series(options, QStringLiteral("\n\nq\n")), 0) << err.toStdString();
  EXPECT_EQ(column(4), (QStringList{"7", "9", "7", "9"})) << "the log is appended to";
  // The input ends before the second device.
  EXPECT_EQ(series(options + QStringList{QStringLiteral("--count"), QStringLiteral("3")}, QStringLiteral("\n")), 1);
  EXPECT_EQ(logLines().size(), 5);
}

TEST_F(SeriesCli, WhatCannotRunIsRefusedBeforeAnyDevice) {
  const QString fifo = path(QStringLiteral("pipe.csv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Status 2 marks options that are malformed or missing, and status 1 marks options that parse
  // but cannot run. Worked example: Addr=1:100000 with --count 2 gives 1, then 100001, and the
  // second value is refused before the first device, so every value is checked up front.
  const struct {
    QStringList options;
    int status;
    const char* says;
  } cases[] = {
      {{"--vary", "Addr=1", "--count", "0", "--log", logPath, "--simulate-fast"}, 1, "не меньше одного"},
      {{"--vary", "Addr=1", "--log", dir.path(), "--simulate-fast"}, 1, "это не обычный файл"},
      {{"--vary", "Addr=1", "--log", fifo, "--simulate-fast"}, 1, "это не обычный файл"},
      {{"--vary", "Addr=1", "--log", "/dev/null", "--simulate-fast"}, 1, "это не обычный файл"},
      {{"--vary", "Addr=100000", "--count", "2", "--log", logPath, "--simulate-fast"}, 1, "Значение 100000"},
      {{"--vary", "Addr=1:100000", "--count", "2", "--log", logPath, "--simulate-fast"}, 1, "Значение 100001"},
      {{"--vary", "Nothing=1", "--log", logPath, "--simulate-fast"}, 1, "Нет параметра Nothing"},
      {{"--vary", "Addr", "--log", logPath}, 2, "Ожидается --vary"},
      {{"--vary", "Addr=1:x", "--log", logPath}, 2, "Ожидается --vary"},
      {{"--vary", "Addr=1", "--simulate-fast"}, 2, "Нужен --log"},
      {{"--log", logPath, "--simulate-fast"}, 2, "Нужен --vary"},
      {{"--vary", "Addr=1", "--log", logPath, "--simulate-missing=2"}, 2, "только с --simulate"},
      {{"--vary", "Addr=1", "--log", logPath, "--bogus"}, 2, "Лишний параметр: --bogus"},
  };
  for (const auto& c : cases) {
    // Three Enters are supplied, so a case that was wrongly accepted would reach a device prompt,
    // which the check below then catches.
    EXPECT_EQ(series(c.options, QStringLiteral("\n\n\n")), c.status) << c.options.join(u' ').toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << c.options.join(u' ').toStdString() << ": "
                                                          << err.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Подключите"))) << c.options.join(u' ').toStdString();
  }
  // No case may create the log, not even the ones that fail only on later values.
  EXPECT_FALSE(QFile::exists(logPath)) << "nothing logged";
}

}  // namespace
}  // namespace quellor
