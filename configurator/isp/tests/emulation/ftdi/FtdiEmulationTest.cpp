// The FT232R/FT232H cable as it runs for real: LibFtdiPort over libftdi1 and
// libusb-1.0, against FTDI chips emulated on the umockdev test bed with a
// chip simulator on their pins. Every family programs and reads back as on
// the parallel port; the cable's faults end the run with its message.
#include "EmulatedFtdi.h"

#include "emulation/CableRuns.h"
#include "DeviceBench.h"
#include "AtmelChips.h"
#include "DeviceReader.h"
#include "IspEnvironment.h"
#include "FamilyRecipes.h"
#include "FtdiTransport.h"
#include "LibFtdiPort.h"
#include "ProgrammingResults.h"
#include "ProgrammingTexts.h"
#include "UsbCableTexts.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace quellor::isp::emulation {
namespace {

using test::DeviceBench;
using test::fixedChip;
using suite::testbed::Testbed;

const QString kCable = QStringLiteral("FT232R/FT232H");
const QString kSerial = QStringLiteral("FTEMU001");

// The emulated adapter plugged into its own test bed, and the real cable
// (LibFtdiPort over libftdi1) that a run uses.
struct EmulatedCable {
  EmulatedCable(const FtdiChipRow& chip, Clock& clock, SimulatedTarget target, FtdiPinMap pins = {},
                QString wantedSerial = kSerial)
      : device(chip, kSerial, clock, std::move(target)),
        cable(createLibFtdiPort(wantedSerial), clock, pins, false) {
    device.setBed(&bed);
    device.plugInto(bed);
  }

  Testbed bed;
  EmulatedFtdi device;
  FtdiTransport cable;
};

struct FamilyRun {
  Family family;
  const FtdiChipRow* chip;
};

void PrintTo(const FamilyRun& run, std::ostream* os) { *os << familyName(run.family) << " on " << run.chip->name; }

// The families whose chips take a page per round trip, each on one of the
// two chips. The KRM and Tarsel chips take one byte per write, each write a
// USB round trip of its own (~1 ms here, 4352 and 12288 of them for a whole
// image): they run shortened below.
const FamilyRun kRuns[] = {
    {Family::Orvino, &kFt232r}, {Family::Lumeda, &kFt232h}, {Family::VX500, &kFt232h}, {Family::Kestra, &kFt232r},
};

class FtdiFamilies : public ::testing::TestWithParam<FamilyRun> {};

TEST_P(FtdiFamilies, ProgramsAndReadsBackThroughLibftdiAsOnTheParallelPort) {
  {
    const FamilyRun& run = GetParam();
    const MemoryImage image = imageOf(run.family);
    const ChipKind kind = familyInfo(run.family).chip;
    DeviceBench lpt;
    ASSERT_EQ(lpt.driver.programFamily(run.family, image, false, lpt.progress, 1),
              familyRecipe(run.family).successCode);
    const ChipSimulator& expected = lpt.chip();

    ReadBench bench;
    EmulatedCable usb(*run.chip, bench.clock, fixedChip(kind));
    bench.driver.setCable(&usb.cable);
    EXPECT_EQ(bench.driver.programFamily(run.family, image, false, bench.progress, 1),
              familyRecipe(run.family).successCode)
        << bench.prompt.texts().join(u'|').toStdString();
    ChipSimulator* chip = usb.device.chip();
    ASSERT_NE(chip, nullptr);
    expectProgrammedLike(*chip, expected);
    EXPECT_EQ(usb.device.bitMode(), kModeReset) << "the pins went back to inputs";
    EXPECT_TRUE(usb.device.unknownRequests().empty());

    expectReadsBackLike(bench, run.family, *chip, expected);
  }
}

// KRM and Tarsel shortened: the family's read procedure reads a whole chip
// loaded with an image; then the family's chip object, over the same cable,
// erases the chip, writes the first 256 bytes of another image (and 64 EEPROM
// bytes on the KRM's chip) with the family's waits, and the read procedure
// reads the whole chip back again.
constexpr std::uint16_t kShortBytes = 256;
constexpr std::uint16_t kShortEeprom = 64;

TEST(FtdiEmulation, ByteWrittenFamiliesReadWholeChipsAndWriteTheirFirstBytes) {
  const FamilyRun runs[] = {{Family::KRM, &kFt232h}, {Family::Tarsel, &kFt232r}};
  for (const FamilyRun& run : runs) {
    SCOPED_TRACE(std::string(familyName(run.family)) + " on " + run.chip->name);
    const MemoryImage loaded = imageOf(run.family, 31);
    SimulatedTarget target = fixedChip(familyInfo(run.family).chip);
    target.flashContents = loaded.rom;
    target.eepromContents = loaded.eep;
    ReadBench bench;
    EmulatedCable usb(*run.chip, bench.clock, target);
    bench.driver.setCable(&usb.cable);

    std::optional<DeviceRead> read = bench.reader.RunReading(run.family, bench.progress, 1);
    ASSERT_TRUE(read) << bench.prompt.texts().join(u'|').toStdString();
    EXPECT_EQ(read->image.rom, loaded.rom);
    EXPECT_EQ(read->image.eep, loaded.eep);

    const MemoryImage image = imageOf(run.family, 41);
    PortClaimState claim{true};
    const IspEnvironment environment{bench.port, bench.clock, &bench.prompt, {}, nullptr, &claim, nullptr, &usb.cable};
    usb.cable.open();
    if (run.family == Family::Tarsel) {
      TAT89S53 chip(environment);
      chip.ProgrammingEnable();
      chip.ChipErase();
      for (std::uint16_t a = 0; a < kShortBytes; ++a) chip.WriteCode(a, image.rom[a]);
      for (std::uint16_t a = 0; a < kShortBytes; a += 51) EXPECT_EQ(chip.ReadCode(a), image.rom[a]) << a;
      chip.EndProgramming();
    } else {
      TAT90LS4433 chip(environment);
      EXPECT_EQ(chip.ProgrammingEnable(), 0x53) << "the chip echoes in step";
      chip.ChipErase();
      for (std::uint16_t a = 0; a < kShortEeprom; ++a) chip.WriteEeprom(a, image.eep[a]);
      for (std::uint16_t w = 0; w < kShortBytes / 2; ++w)
        chip.WriteProgramWord(w, static_cast<std::uint16_t>(image.rom[2 * w + 1] << 8 | image.rom[2 * w]));
      chip.EndProgramming();
    }
    usb.cable.close();

    MemoryImage expected(loaded.rom.size(), loaded.eep.size());
    std::fill(expected.rom.begin(), expected.rom.end(), 0xFF);
    std::fill(expected.eep.begin(), expected.eep.end(), 0xFF);
    std::copy_n(image.rom.begin(), kShortBytes, expected.rom.begin());
    if (!expected.eep.empty()) std::copy_n(image.eep.begin(), kShortEeprom, expected.eep.begin());
    ChipSimulator* chip = usb.device.chip();
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(std::equal(expected.rom.begin(), expected.rom.end(), chip->flash().begin()));
    EXPECT_TRUE(std::equal(expected.eep.begin(), expected.eep.end(), chip->eeprom().begin()));
    EXPECT_EQ(chip->counters().ignoredWhileBusy, 0u) << "every write waited for";

    read = bench.reader.RunReading(run.family, bench.progress, 1);
    ASSERT_TRUE(read) << bench.prompt.texts().join(u'|').toStdString();
    EXPECT_EQ(read->image.rom, expected.rom);
    EXPECT_EQ(read->image.eep, expected.eep);
    EXPECT_TRUE(bench.prompt.shown().empty());
  }
}

TEST(FtdiEmulation, TheCableSetsUpTheAdapterItIsGivenAndListsThemAll) {
  VirtualClock clock;
  Testbed bed;
  EmulatedFtdi r(kFt232r, QStringLiteral("FTR00001"), clock, fixedChip(ChipKind::ATmega8), 2);
  EmulatedFtdi h(kFt232h, QStringLiteral("FTH00002"), clock, fixedChip(ChipKind::ATmega8), 3);
  r.plugInto(bed);
  h.plugInto(bed);

  std::vector<QString> found;
  for (const FoundUsbCable& cable : findFtdiCables()) found.push_back(cable.description);
  EXPECT_EQ(found, (std::vector<QString>{QStringLiteral("FT232R FTR00001"), QStringLiteral("FT232H FTH00002")}))
      << "named by the chip its product number says, and the serial";

  std::unique_ptr<FtdiPort> port = createLibFtdiPort(QStringLiteral("FTH00002"));
  const FtdiPinMap pins;
  port->open(pins.outputMask());
  EXPECT_EQ(h.bitMode(), kModeSyncBitbang);
  EXPECT_EQ(h.outputMask(), 0x0B) << "SCK, MOSI and RESET drive; MISO reads";
  EXPECT_EQ(h.latencyMs(), 1u);
  EXPECT_NEAR(h.baudRate(), 200'000, 2'000) << "50 kBd, four times over in bit-bang mode";
  EXPECT_EQ(r.bitMode(), kModeReset) << "the other adapter is left alone";

  // Each byte sets the pins; the byte read beside it shows them just before.
  const std::uint8_t out[] = {0x08, 0x0A, 0x00};
  std::uint8_t in[3] = {};
  ASSERT_EQ(port->exchange(out, in), 3u);
  EXPECT_EQ(in[0] & 0x0B, 0x00) << "all outputs low after opening";
  EXPECT_EQ(in[1] & 0x0B, 0x08);
  EXPECT_EQ(in[2] & 0x0B, 0x0A);
  EXPECT_EQ(in[0] & 0xF0, 0xF0) << "the unused pins are inputs, pulled up";
  EXPECT_EQ(h.pinWrites(), 4) << "the opening's one byte, then three";
  port->close();
  EXPECT_EQ(h.bitMode(), kModeReset);
  EXPECT_TRUE(h.unknownRequests().empty());

  // The FT232R's divisor has its own encoding (3 MHz base, no 12 MHz clock).
  std::unique_ptr<FtdiPort> other = createLibFtdiPort(QStringLiteral("FTR00001"));
  other->open(pins.outputMask());
  EXPECT_EQ(r.bitMode(), kModeSyncBitbang);
  EXPECT_NEAR(r.baudRate(), 200'000, 2'000);
  other->close();
  EXPECT_TRUE(r.unknownRequests().empty());
}

// The cable's faults, each on a Kestra run (the smallest image): the run
// ends with the message, nothing is reported as written, the chip shows what
// reached it, and the driver runs again.
struct FaultCase {
  const char* what;
  const FtdiChipRow* chip;
  FtdiFaults faults;
  FtdiPinMap pins;
  QString serial;           // the serial number asked for
  QString message;          // the start of what the run shows
  bool chipWritten;         // writes reached the chip before the fault
  bool pinsMoved;           // false: refused before a pin moved
  bool secondRunSucceeds;   // with the fault gone (an unplugged cable stays out)
};

TEST(FtdiEmulation, FaultsEndTheRunWithTheCablesMessageAndLeaveTheDriverReady) {
  const QString failed = text::kUsbTransferFailed.arg(kCable, QString());
  const FaultCase cases[] = {
      {"unplugged mid-write", &kFt232r, {.unplugAtByte = 6'000}, {}, kSerial, text::kUsbCableGone.arg(kCable), true, true,
       false},
      {"a transfer fails", &kFt232h, {.failOutFrom = 40}, {}, kSerial, failed, true, true, true},
      {"transfers keep failing", &kFt232r, {.failOutFrom = 40, .failOutCount = 1'000'000}, {}, kSerial, failed, true, true,
       true},
      {"samples lost (short read)", &kFt232r, {.loseSamplesAt = 3'000, .lostSamples = 10}, {}, kSerial,
       text::kUsbShortRead.arg(kCable).section(u':', 0, 0), true, true, true},
      {"status bytes report an overrun", &kFt232h,
       {.loseSamplesAt = 3'000, .lostSamples = 10, .flagOverrun = true}, {}, kSerial, failed, true, true, true},
      {"a transfer fails while a read waits", &kFt232r, {.failOutFrom = 40, .silentWhenIdle = true}, {}, kSerial,
       failed, true, true, true},
      {"the adapter refuses the bit mode", &kFt232h, {.stallRequest = 0x0B}, {}, kSerial, failed, false, false, true},
      {"a stalled endpoint", &kFt232r, {.stallOutAt = 40}, {}, kSerial, failed, true, true, true},
      {"an FT2232C's descriptor", &kFt2232c, {}, {}, kSerial,
       text::kUsbCableOtherChip.arg(kCable, QStringLiteral("FT2232C")), false, false, false},
      {"an FT2232H's descriptor", &kFt2232h, {}, {}, kSerial,
       text::kUsbCableOtherChip.arg(kCable, QStringLiteral("FT2232H")), false, false, false},
      {"another pin map", &kFt232r, {}, FtdiPinMap{4, 5, 6, 7}, kSerial, text::kCannotStart, false, true, false},
      {"a serial number not on the bus", &kFt232h, {}, {}, QStringLiteral("NOSUCH01"),
       text::kUsbCableNotFound.arg(kCable + QStringLiteral(" NOSUCH01")), false, false, false},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceBench bench;
    EmulatedCable usb(*c.chip, bench.clock, fixedChip(ChipKind::ATtiny26), c.pins, c.serial);
    usb.device.setFaults(c.faults);
    bench.driver.setCable(&usb.cable);
    auto device = bench.device(ModelId::Kestra);
    EXPECT_EQ(bench.run(*device), kRunFailed);
    ASSERT_EQ(bench.prompt.shown().size(), 1u);
    const QString shown = bench.prompt.shown().front().text;
    EXPECT_TRUE(shown.startsWith(c.message)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(text::kSuccess));
    EXPECT_FALSE(bench.driver.isRunning());
    EXPECT_FALSE(usb.device.loopStopped()) << "the cable gave up by itself, without a loop that never ends";

    // What reached the chip: never the whole image.
    ChipSimulator* chip = usb.device.chip();
    ASSERT_NE(chip, nullptr);
    const ChipCounters& written = chip->counters();
    EXPECT_EQ(written.pageWrites + written.eepromWrites > 0, c.chipWritten);
    EXPECT_FALSE(std::equal(device->Image.rom.begin(), device->Image.rom.end(), chip->flash().begin()));
    EXPECT_FALSE(chip->inProgrammingMode()) << "the lines were let go";
    EXPECT_EQ(usb.device.pinWrites() > 0, c.pinsMoved);
    if (c.faults.unplugAtByte >= 0) {
      EXPECT_EQ(usb.device.pinWrites(), c.faults.unplugAtByte) << "nothing after the unplug";
    }

    // The driver runs again; with the fault gone the run succeeds.
    usb.device.setFaults({});
    bench.prompt.clear();
    const std::int32_t second = bench.run(*device);
    EXPECT_EQ(second, c.secondRunSucceeds ? kRunSucceeded : kRunFailed);
    if (c.secondRunSucceeds) {
      EXPECT_TRUE(std::equal(device->Image.rom.begin(), device->Image.rom.end(), chip->flash().begin()));
    } else {
      ASSERT_EQ(bench.prompt.shown().size(), 1u);
      const QString again = bench.prompt.shown().front().text;
      // A cable pulled out is not found again; the other faults stay.
      const QString notFound = text::kUsbCableNotFound.arg(kCable + u' ' + c.serial);
      EXPECT_TRUE(again.startsWith(c.chipWritten ? notFound : c.message))
          << again.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FtdiEmulation, FtdiFamilies, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<FamilyRun>& info) {
                           return std::string(familyName(info.param.family)) + "_" + info.param.chip->name;
                         });

}  // namespace
}  // namespace quellor::isp::emulation
