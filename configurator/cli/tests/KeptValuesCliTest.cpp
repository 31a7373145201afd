// Values that a configuration file does not keep: "set" says so for each
// edited parameter whose value the saved file loses and gives the command
// that programs a device with it; "program --set" programs such values
// without changing the file.
#include "QuellorCli.h"

#include "CliRunner.h"
#include "DeviceTestSupport.h"

#include <gtest/gtest.h>

namespace quellor {
namespace {

struct KeptValues : ::testing::Test, test::CliRunner {
  QString notKept(const QString& name) const {
    return QStringLiteral("Внимание: значение параметра %1 не хранится в файле конфигурации").arg(name);
  }
};

TEST_F(KeptValues, SetNamesEachValueTheFileDoesNotKeep) {
  struct Case {
    const char* model;
    QStringList edits;
    QStringList lost;  // the parameters reported as not kept
  };
  const Case cases[] = {
      // The special mode and the outputs' disarm reaction live in bytes past
      // the Равена file's keys.
      {"TTarselIMP", {QStringLiteral("Sp_rely2=1"), QStringLiteral("Snit_rel3=1")},
       {QStringLiteral("Sp_rely2"), QStringLiteral("Snit_rel3")}},
      {"TTarselIMP", {QStringLiteral("Naz_sl1=Охранный"), QStringLiteral("Sp_rely4=1")}, {QStringLiteral("Sp_rely4")}},
      {"TTarselIMP", {QStringLiteral("Naz_sl1=Охранный")}, {}},
      // The mirrored fire flags come back from the stored ones.
      {"TTarselPT", {QStringLiteral("Rel1_p3=1")}, {}},
      // The panel's file stores every byte its rules write.
      {"TTarsel", {QStringLiteral("Sp_rely4=1")}, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.model), c.edits.join(u' ')).toStdString());
    const QString file = create(c.model, QStringLiteral("c%1.tlc").arg(++n));
    ASSERT_EQ(set(file, c.edits), 0) << err.toStdString();
    for (const QString& e : c.edits) {
      const QString name = e.left(e.indexOf(u'='));
      EXPECT_EQ(err.contains(notKept(name)), c.lost.contains(name)) << err.toStdString();
    }
    const QString command = QStringLiteral("quellor-cli program %1 --set %2").arg(file, c.edits.join(u' '));
    EXPECT_EQ(err.contains(command), !c.lost.isEmpty()) << err.toStdString();
    if (c.lost.isEmpty()) {
      EXPECT_TRUE(out.startsWith(QStringLiteral("Изменено параметров: %1, сохранено:").arg(c.edits.size())))
          << out.toStdString();
    } else {
      EXPECT_TRUE(out.contains(QStringLiteral("из них хранятся в файле: %1").arg(c.edits.size() - c.lost.size())))
          << out.toStdString();
    }
  }
}

TEST_F(KeptValues, ProgramWithSetProgramsTheValuesAndLeavesTheFile) {
  const QString file = create("TTarselIMP", QStringLiteral("r.tlc"));
  const QByteArray before = test::readFile(file);
  const QString chip = path(QStringLiteral("chip"));
  ASSERT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"), chip,
                 QStringLiteral("--set"), QStringLiteral("Sp_rely2=1"), QStringLiteral("Snit_rel3=1")}),
            0)
      << err.toStdString();
  const QByteArray flash = test::readFile(chip + QStringLiteral("/flash.bin"));
  ASSERT_GT(flash.size(), 0x2F70);
  auto byte = [&](int address) { return static_cast<std::uint8_t>(flash.at(address)); };
  EXPECT_EQ(byte(0x2F70) & 0x02, 0x02) << "special mode of output 2";
  EXPECT_EQ(byte(0x2F31) & 0x02, 0x02) << "output 2 forced active";
  EXPECT_EQ(byte(0x2F6E) & 0x06, 0x06) << "disarm reaction of outputs 2 and 3";
  EXPECT_EQ(test::readFile(file), before);

  // A value not taken ends the run before anything is programmed.
  const QString other = path(QStringLiteral("other"));
  EXPECT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"), other,
                 QStringLiteral("--set"), QStringLiteral("Zadvklsl1=99")}),
            1);
  EXPECT_TRUE(err.contains(QStringLiteral("Zadvklsl1:"))) << err.toStdString();
  EXPECT_FALSE(QFile::exists(other + QStringLiteral("/flash.bin")));
  // --set needs at least one NAME=VALUE.
  EXPECT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--set"), QStringLiteral("--simulate-fast")}), 2);
  EXPECT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--set"), QStringLiteral("Sp_rely2")}), 2);
}

}  // namespace
}  // namespace quellor
