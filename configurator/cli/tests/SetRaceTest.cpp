// Two "quellor-cli set" runs on one file at the same time, as two scripts or
// a script and a colleague would start them: each waits for the other, so
// both edits are in the file after every round and neither run fails.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString runCli(const QStringList& arguments, int* status = nullptr) {
  QProcess cli;
  cli.start(QStringLiteral(QUELLOR_CLI_PATH), arguments);
  cli.waitForFinished(60'000);
  if (status) *status = cli.exitCode();
  return QString::fromUtf8(cli.readAllStandardOutput());
}

TEST(SetRace, TwoSetRunsOnOneFileBothLandInEveryRound) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("site.tlc"));
  int status = -1;
  runCli({QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o"), file}, &status);
  ASSERT_EQ(status, 0);
  for (int round = 0; round < 10; ++round) {
    const QString address = QString::number(2 + round);
    const QString delay = QString::number(20 + round);
    QProcess first, second;
    first.start(QStringLiteral(QUELLOR_CLI_PATH), {QStringLiteral("set"), file, QStringLiteral("Ipaddr=") + address});
    second.start(QStringLiteral(QUELLOR_CLI_PATH), {QStringLiteral("set"), file, QStringLiteral("Zadvklsl1=") + delay});
    ASSERT_TRUE(first.waitForFinished(60'000) && second.waitForFinished(60'000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    const QString shown = runCli({QStringLiteral("show"), file, QStringLiteral("--names")});
    const auto valueOf = [&shown](const QString& name) {
      for (const QString& line : shown.split(u'\n'))
        if (line.startsWith(name + u' ')) return line.section(u' ', -1, -1, QString::SectionSkipEmpty);
      return QString();
    };
    EXPECT_EQ(valueOf(QStringLiteral("Ipaddr")), address) << "round " << round;
    EXPECT_EQ(valueOf(QStringLiteral("Zadvklsl1")), delay) << "round " << round;
  }
}

}  // namespace
