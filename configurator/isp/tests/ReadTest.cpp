// Reading a device back on the simulator: every family gives back what was
// programmed without writing anything, the faults of programming end a read
// with their messages, and the simulator starts with the contents it is given.
#include "ChipSimulator.h"
#include "FtdiTransport.h"
#include "SimulatedFtdiPort.h"
#include "SimulatedUsbasp.h"
#include "UsbaspTransport.h"
#include "DeviceBench.h"
#include "DeviceReader.h"
#include "PortError.h"
#include "ProgrammingResults.h"
#include "ProgrammingTexts.h"
#include "ReadProcedure.h"
#include "ReadTexts.h"
#include "SimulationOptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellor::isp::test {
namespace {

class NoChooser final : public PortChooser {
 public:
  std::optional<std::int32_t> choosePort() override { return std::nullopt; }
};

struct ReadBench : DeviceBench {
  using DeviceBench::DeviceBench;
  DeviceReader reader{driver, port, clock, prompt, view, [this] {
                        ++pumps;
                        if (onPump) onPump();
                      }};
  std::optional<DeviceRead> read(Family family) { return reader.RunReading(family, progress, 1); }
};

bool nothingWritten(const ChipCounters& c) {
  return c.erases == 0 && c.pageWrites == 0 && c.flashWrites == 0 && c.eepromWrites == 0 && c.fuseWrites == 0;
}

TEST(Read, EveryFamilyReadsBackWhatWasProgrammedWithoutWriting) {
  const ModelId models[] = {ModelId::KRM,     ModelId::Tarsel9,   ModelId::Orvino34,
                            ModelId::LumedaN, ModelId::VX500U002, ModelId::Kestra};
  for (const ModelId id : models) {
    ReadBench bench;
    auto device = bench.device(id);
    ASSERT_EQ(bench.run(*device), kRunSucceeded) << device->ClassName().toStdString();
    bench.chip().resetCounters();
    bench.prompt.clear();
    bench.progress = {};

    const std::optional<DeviceRead> read = bench.read(device->info().family);
    ASSERT_TRUE(read) << device->ClassName().toStdString();
    EXPECT_EQ(read->image.rom, device->Image.rom) << device->ClassName().toStdString();
    EXPECT_EQ(read->image.eep, device->Image.eep) << device->ClassName().toStdString();
    EXPECT_EQ(read->chipIdentified, device->info().family != Family::Tarsel);
    EXPECT_TRUE(nothingWritten(bench.chip().counters())) << device->ClassName().toStdString();
    EXPECT_TRUE(bench.prompt.texts().isEmpty()) << "the caller says what the image is";

    // "Чтение" over the whole bar, then the display at rest.
    EXPECT_TRUE(bench.progress.texts.contains(text::kReading));
    EXPECT_EQ(bench.progress.peak, readProgressMaximum(device->info().family));
    EXPECT_EQ(bench.progress.texts.last(), text::kLabelIdle);
    EXPECT_EQ(bench.progress.maximum, 100);
    EXPECT_NE(bench.view.elapsed.last(), QString());
  }
}

TEST(Read, TheElapsedTimeCountsTheSecondsWhileTheReadGoesOn) {
  // The first claim of the process waits for the port, seven one-second
  // sleeps that service the window; each second is shown as it passes.
  ReadBench bench;
  bench.driver.claimState().released = false;
  QStringList labels;  // the process label at each time shown
  bench.view.onElapsed = [&] { labels << (bench.progress.texts.isEmpty() ? QString() : bench.progress.texts.last()); };
  ASSERT_TRUE(bench.read(Family::KRM));

  const QStringList& elapsed = bench.view.elapsed;
  ASSERT_GE(elapsed.size(), 9) << elapsed.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(countedSecondsThenShowed(elapsed.mid(0, elapsed.size() - 1), elapsed.last()));
  for (qsizetype k = 1; k <= 7; ++k)
    EXPECT_TRUE(labels[k].startsWith(text::kWaitingForPort)) << k << ": " << labels[k].toStdString();
  EXPECT_TRUE(bench.driver.claimState().released);
}

TEST(Read, ProgressMaximumFollowsTheFamilysSteps) {
  // KRM: every EEPROM byte and program word; Tarsel: every code byte; the
  // paged families: one step per 32, 48/64 or 16 addresses.
  const std::pair<Family, int> table[] = {{Family::KRM, 256 + 2048},   {Family::Tarsel, 12288},
                                          {Family::Orvino, 16 + 128},  {Family::VX500, 16 + 128},
                                          {Family::Lumeda, 16 + 256},  {Family::Kestra, 8 + 64}};
  for (const auto& [family, maximum] : table) EXPECT_EQ(readProgressMaximum(family), maximum);
}

struct ReadFault {
  const char* name;
  Family family;
  SimulatedTarget target;
  std::function<void(ReadBench&)> inject;
  QString message;
  std::int32_t code;  // of the read procedure; 0 when it did not run
};

TEST(Read, FaultsEndWithTheirMessages) {
  const ReadFault faults[] = {
      {"no cable", Family::Orvino, fixedChip(ChipKind::ATmega8, false), {}, text::kCheckCable, 0},
      {"driver not open", Family::Kestra, fixedChip(ChipKind::ATtiny26), [](ReadBench& b) { b.kit.CloseTVicPort(); },
       text::kPortNotOpen, 0},
      {"wrong chip", Family::Lumeda, fixedChip(ChipKind::ATmega8), {}, text::kReadWrongChip, kWrongChip},
      {"no chip", Family::KRM, SimulatedTarget{SimulatedTarget::Chip::None}, {}, text::kReadCannotStart,
       kNoProgrammingMode},
      {"chip refuses programming", Family::VX500, fixedChip(ChipKind::ATmega8),
       [](ReadBench& b) { b.chip().setRefusesProgramming(true); }, text::kReadCannotStart, kNoProgrammingMode},
      {"port fails mid-run", Family::Orvino, fixedChip(ChipKind::ATmega8),
       [](ReadBench& b) {
         b.onPump = [&b] {
           if (b.progress.position > 10) throw PortError(QStringLiteral("Ошибка порта."));
         };
       },
       QStringLiteral("Ошибка порта.\rЧтение прервано."), 0},
  };
  for (const ReadFault& f : faults) {
    ReadBench bench(f.target);
    if (f.inject) f.inject(bench);
    EXPECT_FALSE(bench.read(f.family)) << f.name;
    EXPECT_EQ(bench.prompt.texts(), QStringList{f.message}) << f.name;
    EXPECT_EQ(bench.reader.lastReadResult(), f.code) << f.name;
    EXPECT_EQ(bench.view.elapsed.last(), text::kNoElapsedTime) << f.name;
    EXPECT_EQ(bench.view.alertDepth, 0) << f.name;
    if (bench.kit.chip()) {
      EXPECT_TRUE(nothingWritten(bench.chip().counters())) << f.name;
    }
    if (!bench.progress.texts.isEmpty()) {
      EXPECT_EQ(bench.progress.texts.last(), text::kLabelIdle) << f.name;
    }
  }
}

TEST(Read, NoPortChosenReadsNothing) {
  ReadBench bench(fixedChip(ChipKind::ATmega8));
  NoChooser chooser;
  EXPECT_FALSE(bench.reader.devReading(Family::Orvino, 0, chooser, bench.progress));
  EXPECT_EQ(bench.chip().counters().enables, 0u);
}

TEST(Read, AUsbCableReadsWithoutAPortOrLoopBack) {
  // Programmed and read back through the simulated FTDI cable; the port
  // dialog is not shown and no chip is looked for on the parallel port.
  ReadBench bench;
  auto ftdiPort = std::make_unique<SimulatedFtdiPort>(bench.clock, SimulatedTarget{}, UsbSimulation{}, FtdiPinMap{});
  const SimulatedUsbDevice& usb = ftdiPort->device();
  FtdiTransport ftdi(std::move(ftdiPort), bench.clock, FtdiPinMap{}, true);
  bench.driver.setCable(&ftdi);
  auto device = bench.device(ModelId::LumedaPT);
  ASSERT_EQ(bench.run(*device), kRunSucceeded);
  // Nor is the parallel port claimed (the first claim would wait for it).
  bench.driver.claimState().released = false;
  const std::uint64_t slept = bench.clock.sleptMilliseconds();
  const std::uint64_t transfers = usb.transfers();
  NoChooser chooser;
  const std::optional<DeviceRead> read = bench.reader.devReading(Family::Lumeda, 0, chooser, bench.progress);
  ASSERT_TRUE(read) << bench.prompt.texts().join(u'|').toStdString();
  EXPECT_EQ(read->image.rom, device->Image.rom);
  EXPECT_EQ(read->image.eep, device->Image.eep);
  EXPECT_EQ(bench.kit.chip(), nullptr) << "no chip plugged into the parallel port";
  EXPECT_EQ(bench.clock.sleptMilliseconds(), slept);
  // Runs of reads share a round trip: far fewer than the 16896 bytes read.
  EXPECT_LT(usb.transfers() - transfers, 1000u);

  // The USBasp cannot drive the AT89S53's reset: it says so before sending.
  ReadBench tarsel;
  UsbaspTransport usbasp(std::make_unique<SimulatedUsbasp>(tarsel.clock, SimulatedTarget{}, UsbSimulation{}),
                         tarsel.clock, true);
  tarsel.driver.setCable(&usbasp);
  EXPECT_FALSE(tarsel.read(Family::Tarsel));
  ASSERT_EQ(tarsel.prompt.texts().size(), 1);
  EXPECT_TRUE(tarsel.prompt.texts().front().endsWith(QStringLiteral("\rЧтение прервано.")));
}

TEST(Read, SimulatedChipStartsWithTheContentsGiven) {
  QTemporaryDir dir;
  const QString rom = dir.filePath(QStringLiteral("rom.bin"));
  const QString eep = dir.filePath(QStringLiteral("eep.bin"));
  for (const auto& [name, bytes] : {std::pair{rom, QByteArray("\x0C\x94\x2A\x00", 4)},
                                    std::pair{eep, QByteArray("\x12\x34", 2)}}) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  const SimulationOptions o = parseSimulationOptions(
      {QStringLiteral("--simulate-fast"), QStringLiteral("--chip-image"), rom, QStringLiteral("--chip-eep=") + eep});
  ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
  VirtualClock clock;
  VirtualPortKit kit(clock, o.target);
  const ChipSimulator& chip = kit.plug(ChipKind::ATmega8);
  EXPECT_EQ(chip.flash()[1], 0x94);
  EXPECT_EQ(chip.flash()[3], 0x00);
  EXPECT_EQ(chip.flash()[4], 0xFF) << "erased beyond the contents";
  EXPECT_EQ(chip.eeprom()[1], 0x34);
  EXPECT_EQ(chip.eeprom()[2], 0xFF);

  // Without contents the chip is erased.
  VirtualPortKit plain(clock, parseSimulationOptions({QStringLiteral("--simulate")}).target);
  EXPECT_EQ(plain.plug(ChipKind::ATmega8).flash()[1], 0xFF);

  const std::pair<QStringList, const char*> refused[] = {
      {{QStringLiteral("--chip-image"), rom}, "without --simulate"},
      {{QStringLiteral("--simulate"), QStringLiteral("--chip-image"), dir.filePath(QStringLiteral("none.bin"))},
       "missing file"},
      {{QStringLiteral("--simulate"), QStringLiteral("--chip-eep")}, "no file name"},
  };
  for (const auto& [args, why] : refused) EXPECT_FALSE(parseSimulationOptions(args).error.isEmpty()) << why;
}

}  // namespace
}  // namespace quellor::isp::test
