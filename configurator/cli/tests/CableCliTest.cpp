// quellor-cli program --cable: the same configuration programmed through the
// parallel-port cable, the FTDI cable and the USBasp on their simulated
// devices leaves the same chip and sends the same instructions with the same
// waits; the cables that cannot do a chip, and bad cable options, are refused.
#include "CliRunner.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace quellor {
namespace {

// Runs quellor-cli in the test process through CliRunner and adds program, which programs a saved
// configuration over one cable in the fast simulation and collects the simulated chip's contents
// and the instruction trace. Each model's lpt:1 run is the reference that every other cable must
// match byte for byte. Refusals give status 1 when the cable cannot reach or program the chip, and
// status 2 when an option is malformed.
struct CableCli : ::testing::Test, test::CliRunner {
  // A file that cannot be opened becomes the marker (missing), so an absent dump cannot pass as an
  // empty one.
  QByteArray read(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  // Programs with the cable; returns the status, and the chip and the trace.
  int program(const QString& file, const QString& cable, QByteArray& chip, QByteArray& trace) {
    // Colons become underscores, so ftdi:FT0001 writes ftdi_FT0001-dump and ftdi_FT0001.trace and
    // lpt:1 writes lpt_1-dump; each cable keeps its own files in the scratch folder.
    const QString tag = QString(cable).replace(u':', u'_');
    const QString dump = path(tag + QStringLiteral("-dump"));
    const QString traceFile = path(tag + QStringLiteral(".trace"));
    const int status = run({QStringLiteral("program"), file, QStringLiteral("--cable"), cable,
                            QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"), dump,
                            QStringLiteral("--trace"), traceFile});
    // Flash, EEPROM and fuses are joined, so one comparison covers all three and a missing part
    // shows as (missing) inside the result.
    chip = read(QDir(dump).filePath(QStringLiteral("flash.bin"))) + read(QDir(dump).filePath(QStringLiteral("eeprom.bin"))) +
           read(QDir(dump).filePath(QStringLiteral("fuses.txt")));
    trace = read(traceFile);
    return status;
  }
};

TEST_F(CableCli, EveryCableLeavesTheChipAsTheParallelPortDoes) {
  struct Case {
    const char* model;
    QStringList cables;
  };
  const Case cases[] = {
      {"TTarsel", {QStringLiteral("ftdi")}},
      {"TKestra", {QStringLiteral("ftdi:FT0001"), QStringLiteral("usbasp")}},
      {"TOrvino", {QStringLiteral("ftdi"), QStringLiteral("usbasp")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const QString file = path(QString::fromLatin1(c.model) + QStringLiteral(".tlc"));
    ASSERT_EQ(run({QStringLiteral("new"), QString::fromLatin1(c.model), QStringLiteral("-o"), file}), 0);
    QByteArray lptChip, lptTrace;
    // The reference must succeed, leave all three parts and start its trace with
    // ProgrammingEnable, so the comparisons below cannot match two equally failed runs.
    ASSERT_EQ(program(file, QStringLiteral("lpt:1"), lptChip, lptTrace), 0) << err.toStdString();
    ASSERT_FALSE(lptChip.contains("(missing)"));
    ASSERT_TRUE(lptTrace.startsWith("ProgrammingEnable ")) << lptTrace.left(80).toStdString();
    for (const QString& cable : c.cables) {
      SCOPED_TRACE(cable.toStdString());
      QByteArray chip, trace;
      ASSERT_EQ(program(file, cable, chip, trace), 0) << err.toStdString();
      EXPECT_TRUE(err.contains(QStringLiteral("Программирование завершено успешно")));
      EXPECT_EQ(chip, lptChip);
      EXPECT_EQ(trace, lptTrace) << "the same instructions, answers and waits";
    }
  }
}

TEST_F(CableCli, RefusesWhatTheCableCannotDoAndBadOptions) {
  const QString tarsel = path(QStringLiteral("t.tlc"));
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o"), tarsel}), 0);
  // USBasp cannot program this model: the status is 1 and the message must mention both AT89S53
  // and FT232R/FT232H.
  EXPECT_EQ(run({QStringLiteral("program"), tarsel, QStringLiteral("--cable"), QStringLiteral("usbasp"),
                 QStringLiteral("--simulate-fast")}),
            1);
  EXPECT_TRUE(err.contains(QStringLiteral("AT89S53")) && err.contains(QStringLiteral("FT232R/FT232H")))
      << err.toStdString();

  // With --simulate-no-cable no cable is found, which makes the run fail with status 1 rather than
  // counting as an option error.
  EXPECT_EQ(run({QStringLiteral("program"), tarsel, QStringLiteral("--cable"), QStringLiteral("ftdi"),
                 QStringLiteral("--simulate-no-cable"), QStringLiteral("--simulate-fast")}),
            1);
  EXPECT_TRUE(err.contains(QStringLiteral("не найден"))) << err.toStdString();

  // Each of these gives status 2: com1 is no cable, lpt:0 is refused where lpt:1 works above, and
  // the pin map puts sck and mosi both on pin 0.
  for (const QStringList& bad : {QStringList{QStringLiteral("--cable"), QStringLiteral("com1")},
                                 QStringList{QStringLiteral("--cable"), QStringLiteral("lpt:0")},
                                 QStringList{QStringLiteral("--ftdi-pins"), QStringLiteral("sck=0,mosi=0,miso=1,reset=2")}}) {
    EXPECT_EQ(run(QStringList{QStringLiteral("program"), tarsel} + bad + QStringList{QStringLiteral("--simulate-fast")}), 2)
        << bad.join(u' ').toStdString();
  }
}

}  // namespace
}  // namespace quellor
