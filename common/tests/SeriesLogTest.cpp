/*
 * Checks the CRC-32 helper and the series log. A new CSV log gets a mark and a heading line before
 * its first row, and reopening an existing log only appends to it. Each appended row is in the
 * file before the log closes. Fields are quoted or prefixed so that separators and formulas stay
 * as one text cell, unusable paths are refused with a message that names the path, and a full disk
 * leaves only whole lines. deviceLine builds rows that differ only in their seconds and outcome,
 * and contentOf reads a file back for byte-by-byte comparison.
 */
#include "core/AtomicFile.h"
#include "core/Crc32.h"
#include "core/SeriesLog.h"

#include "SmallFilesystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// An unopenable file yields a marker instead of an empty array, so a failure message tells a
// missing file apart from an empty one.
QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The value sets both the seconds of the time and the value column, so 7 gives a time ending in
// :07 and a value of 7. Any outcome other than Written carries a message, which lands in the last
// column.
suite::SeriesLogLine deviceLine(int value, suite::SeriesOutcome outcome = suite::SeriesOutcome::Written) {
  return {.time = QDateTime(QDate(2026, 12, 17), QTime(9, 5, value)),
          .subject = QStringLiteral("Tarsel"),
          .target = QStringLiteral("site.tlc"),
          .parameter = QStringLiteral("Addr"),
          .value = QString::number(value),
          .signature = QStringLiteral("1E 95 02"),
          .imageCrc = 0xCBF43926u,
          .outcome = outcome,
          .message = outcome == suite::SeriesOutcome::Written ? QString() : QStringLiteral("Нет ответа")};
}

// The first bytes of every new log: three mark bytes, then nine column names separated by
// semicolons and ended by CRLF, the same layout as the expected rows below.
const QByteArray kHeading =
    "\xEF\xBB\xBF" + QStringLiteral("Время;Программа или прибор;Файл или объект;Параметр;Значение;Сигнатура;"
                                    "CRC-32;Результат;Сообщение\r\n")
                         .toUtf8();

TEST(Crc32, MatchesTheCommonCheckValues) {
  // The CRC of no bytes is 0.
  EXPECT_EQ(suite::crc32(QByteArray()), 0u);
  // This is the standard CRC-32 check value for the nine digits.
  EXPECT_EQ(suite::crc32(QByteArray("123456789")), 0xCBF43926u);
  // The same input hashed twice must give the same value, even for a long run of 0xFF bytes.
  EXPECT_EQ(suite::crc32(QByteArray(4096, '\xFF')), suite::crc32(QByteArray(4096, '\xFF')));
  // The text form is always eight upper-case hex digits, padded with leading zeros.
  EXPECT_EQ(suite::crc32Text(0x0000ABCDu), QStringLiteral("0000ABCD"));
}

TEST(SeriesLog, ANewLogStartsWithTheMarkAndHeadingAndAnOldOneIsAppendedTo) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("series.csv"));
  {
    suite::Result<suite::SeriesLog> log = suite::SeriesLog::open(path);
    ASSERT_TRUE(log) << log.message().toStdString();
    ASSERT_TRUE(log->append(deviceLine(7)));
    // The line is in the file before the log is closed.
    EXPECT_EQ(contentOf(path),
              kHeading + QStringLiteral("2026-12-17 09:05:07;Tarsel;site.tlc;Addr;7;1E 95 02;CBF43926;записан;\r\n")
                             .toUtf8());
  }
  // Read after the first log object is gone, so it includes anything written when the log closed.
  const QByteArray first = contentOf(path);
  // Reopening must not write the heading again: the expected content is the old bytes plus the two
  // new rows only.
  suite::Result<suite::SeriesLog> again = suite::SeriesLog::open(path);
  ASSERT_TRUE(again);
  // Failed and Skipped rows keep the message column; only the outcome word differs between them.
  ASSERT_TRUE(again->append(deviceLine(8, suite::SeriesOutcome::Failed)));
  ASSERT_TRUE(again->append(deviceLine(8, suite::SeriesOutcome::Skipped)));
  EXPECT_EQ(contentOf(path),
            first + QStringLiteral("2026-12-17 09:05:08;Tarsel;site.tlc;Addr;8;1E 95 02;CBF43926;ошибка;Нет ответа\r\n"
                                   "2026-12-17 09:05:08;Tarsel;site.tlc;Addr;8;1E 95 02;CBF43926;пропущен;Нет ответа\r\n")
                        .toUtf8());
}

TEST(SeriesLog, FieldsAreQuotedWhereTheyWouldSplitAndFormulasStayText) {
  const struct {
    QString field;
    QString written;
  } cases[] = {
      {QStringLiteral("plain"), QStringLiteral("plain")},
      {QStringLiteral("a;b"), QStringLiteral("\"a;b\"")},
      {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
      {QStringLiteral("two\rlines"), QStringLiteral("\"two\rlines\"")},
      {QStringLiteral("=HYPERLINK(1)"), QStringLiteral("'=HYPERLINK(1)")},
      {QStringLiteral("@cmd;x"), QStringLiteral("\"'@cmd;x\"")},
      {QStringLiteral("-5"), QStringLiteral("-5")},
      {QStringLiteral("+1.5"), QStringLiteral("+1.5")},
      {QStringLiteral("-x"), QStringLiteral("'-x")},
      {QString(), QString()},
  };
  // A plain z follows each field to show where the separator lands. A field holding a semicolon,
  // quote or carriage return is quoted, with inner quotes doubled. A leading =, @ or a minus that
  // does not start a number gets an apostrophe, placed inside the quotes when both rules apply. -5
  // and +1.5 stay as they are, and an empty field stays empty.
  for (const auto& c : cases) {
    EXPECT_EQ(suite::seriesLogRow({c.field, QStringLiteral("z")}), c.written + QStringLiteral(";z"))
        << c.field.toStdString();
  }
}

TEST(SeriesLog, APathThatIsNoWritableFileIsRefusedWithTheReason) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("pipe"));
  // A named pipe exists but is not a regular file, so it joins the folder and /dev/null as paths
  // that must be refused.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const struct {
    QString path;
    const char* reasonPart;
  } cases[] = {
      {dir.path(), "это не обычный файл"},
      {fifo, "это не обычный файл"},
      {QStringLiteral("/dev/null"), "это не обычный файл"},
      {dir.filePath(QStringLiteral("missing/series.csv")), ""},
  };
  for (const auto& c : cases) {
    const suite::Result<suite::SeriesLog> log = suite::SeriesLog::open(c.path);
    ASSERT_FALSE(log) << c.path.toStdString();
    EXPECT_TRUE(log.message().startsWith(QStringLiteral("Не удалось записать журнал серии ") + c.path))
        << log.message().toStdString();
    // Containing an empty string is always true, so the missing-folder case checks only the prefix
    // that names the path.
    EXPECT_TRUE(log.message().contains(QString::fromUtf8(c.reasonPart))) << log.message().toStdString();
  }
}

TEST(SeriesLog, AFullDiskFailsTheLineAndLeavesOnlyWholeLines) {
  // Eight KiB fills after a few dozen rows. Without the right to mount, the test is skipped rather
  // than failed.
  suite::test::SmallFilesystem small(8);  // KiB
  if (!small.mounted()) GTEST_SKIP() << "no right to mount a small filesystem";
  const QString path = small.path(QStringLiteral("series.csv"));
  suite::Result<suite::SeriesLog> log = suite::SeriesLog::open(path);
  ASSERT_TRUE(log);
  suite::Result<void> appended;
  int lines = 0;
  while ((appended = log->append(deviceLine(lines % 60)))) ++lines;
  EXPECT_GT(lines, 10);
  // The failure message must name the log path.
  EXPECT_TRUE(appended.message().contains(path)) << appended.message().toStdString();
  const QByteArray bytes = contentOf(path);
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  // The heading line plus one CRLF per successful append: the failing append left no partial row
  // behind.
  EXPECT_EQ(bytes.count("\r\n"), lines + 1);
}

}  // namespace
