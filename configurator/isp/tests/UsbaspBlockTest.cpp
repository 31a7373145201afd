// The USBasp's block requests: the simulated firmware answers them as its
// protocol describes them, every AVR family is written and read back in
// blocks with the same chip contents as through the parallel port, and a
// fault inside a block ends the run with the cable's message, nothing
// reported as written beyond what the chip got.
#include "DeviceBench.h"
#include "DeviceReader.h"
#include "ProgrammingResults.h"
#include "ProgrammingTexts.h"
#include "SimulatedUsbasp.h"
#include "SpiTrace.h"
#include "UsbCableTexts.h"
#include "UsbaspTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace quellor::isp::test {
namespace {

// The simulated USBasp, remembering the request of every transfer in order
// (also of those that fail).
class SeenUsbasp final : public UsbaspLink {
 public:
  // Wraps a SimulatedUsbasp on an empty SimulatedTarget; every UsbaspLink call is forwarded to it
  // unchanged.
  SeenUsbasp(Clock& clock, UsbSimulation simulation) : inner_(clock, SimulatedTarget{}, simulation) {}
  void targetChipExpected(ChipKind kind) override { inner_.targetChipExpected(kind); }
  const ChipSimulator* simulatedChip() const override { return inner_.simulatedChip(); }
  void open() override { inner_.open(); }
  void close() noexcept override { inner_.close(); }
  std::size_t request(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                      std::span<std::uint8_t> answer) override {
    // Recorded before forwarding, which keeps a failing transfer in the list.
    requests.push_back(request);
    return inner_.request(request, value, index, answer);
  }
  std::size_t send(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                   std::span<const std::uint8_t> data) override {
    requests.push_back(request);
    return inner_.send(request, value, index, data);
  }
  // Counts the SPI instructions the simulated firmware ran, set against the number of requests to
  // show how many each block carried.
  std::uint64_t instructions() const { return inner_.instructions(); }
  const ChipSimulator& chip() const { return *inner_.simulatedChip(); }
  bool sent(std::uint8_t request) const { return std::ranges::count(requests, request) > 0; }

  std::vector<std::uint8_t> requests;

 private:
  SimulatedUsbasp inner_;
};

// Declines every port choice; the read test passes it to devReading.
class NoChooser final : public PortChooser {
 public:
  std::optional<std::int32_t> choosePort() override { return std::nullopt; }
};

// A device bench programming and reading through a simulated USBasp.
struct UsbaspBench : DeviceBench {
  // The transport owns the SeenUsbasp; link stays a non-owning pointer for inspection. The clock
  // belongs to the DeviceBench base, which is built before this body runs.
  explicit UsbaspBench(UsbSimulation simulation = {}) {
    auto made = std::make_unique<SeenUsbasp>(clock, simulation);
    link = made.get();
    cable = std::make_unique<UsbaspTransport>(std::move(made), clock, true);
    driver.setCable(cable.get());
  }
  SeenUsbasp* link;
  std::unique_ptr<UsbaspTransport> cable;
  // Initialized after the base, so the driver, port, clock, prompt and view it takes already
  // exist; the callback does nothing.
  DeviceReader reader{driver, port, clock, prompt, view, [] {}};
};

std::vector<std::uint32_t> delays(const VirtualClock& clock) {
  std::vector<std::uint32_t> us;
  for (const ClockEvent& e : clock.events())
    if (e.kind == ClockEvent::Kind::Delay) us.push_back(e.amount);
  return us;
}

TEST(UsbaspBlocks, TheSimulatedFirmwareAnswersTheBlockRequestsAsDescribed) {
  using namespace usbasp;
  // Page size 0x180 puts its low byte 0x80 in the index's low byte and bits 8..11 (0x1) in the top
  // nibble; the 0x3 left in bits 8..11 holds the two flags.
  EXPECT_EQ(writeFlashIndex(0x180, kBlockFirst | kBlockLast), 0x1380) << "page size bits 8..11 in the high nibble";
  EXPECT_EQ(pageBytesOf(0x1380), 0x180u);
  EXPECT_EQ(blockFlagsOf(0x1380), kBlockFirst | kBlockLast);

  VirtualClock clock;
  SimulatedUsbasp usbasp(clock, fixedChip(ChipKind::ATmega8));
  const ChipSimulator& chip = *usbasp.simulatedChip();
  usbasp.open();
  std::array<std::uint8_t, 4> answer{};
  // Before kConnect the lines are released, so the chip echoes nothing and the answer is 1; after
  // the connect and a 25 ms reset the answer is 0.
  ASSERT_EQ(usbasp.request(kEnableProg, 0, 0, answer), 1u);
  EXPECT_EQ(answer[0], 1) << "lines let go: no echo";
  usbasp.request(kConnect, 0, 0, answer);
  clock.advanceNanoseconds(25'000'000);  // reset held long enough
  ASSERT_EQ(usbasp.request(kEnableProg, 0, 0, answer), 1u);
  EXPECT_EQ(answer[0], 0) << "the chip echoed 53";

  // 1.5 pages of 64 bytes: the page is written once its 64th byte is
  // loaded, the half page only when a block flagged last ends.
  std::vector<std::uint8_t> bytes(104);
  // Bytes 1 to 104, all nonzero, so none can be taken for erased flash (0xFF) or a missed write.
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
  clock.clearEvents();
  // A block flagged first, 96 bytes at address 0: page 0 is written at byte 64, and bytes 64 to 95
  // wait in the page buffer. All 96 bytes count as taken.
  EXPECT_EQ(usbasp.send(kWriteFlash, 0, writeFlashIndex(64, kBlockFirst), std::span(bytes).first(96)), 96u);
  EXPECT_EQ(chip.counters().pageWrites, 1u);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 64, chip.flash().begin()));
  EXPECT_EQ(chip.flash()[64], 0xFF) << "the second page is still in the buffer";
  // The last block, 8 bytes at address 96, flushes the partly filled second page (bytes 64 to
  // 103), giving two page writes and two flash waits.
  EXPECT_EQ(usbasp.send(kWriteFlash, 96, writeFlashIndex(64, kBlockLast), std::span(bytes).subspan(96)), 8u);
  EXPECT_EQ(chip.counters().pageWrites, 2u);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), chip.flash().begin()));
  EXPECT_EQ(delays(clock), (std::vector<std::uint32_t>{kFlashWaitUs, kFlashWaitUs})) << "a wait after each page";

  // EEPROM: every byte written with its own wait.
  const std::array<std::uint8_t, 3> eep{0x11, 0x22, 0x33};
  clock.clearEvents();
  // Three bytes from EEPROM address 10, each followed by its own EEPROM wait.
  EXPECT_EQ(usbasp.send(kWriteEeprom, 10, 0, eep), 3u);
  EXPECT_TRUE(std::equal(eep.begin(), eep.end(), chip.eeprom().begin() + 10));
  EXPECT_EQ(delays(clock), (std::vector<std::uint32_t>(3, kEepromWaitUs)));

  std::vector<std::uint8_t> back(bytes.size());
  EXPECT_EQ(usbasp.request(kReadFlash, 0, 0, back), back.size());
  EXPECT_EQ(back, bytes);
  std::array<std::uint8_t, 3> eepBack{};
  EXPECT_EQ(usbasp.request(kReadEeprom, 10, 0, eepBack), 3u);
  EXPECT_EQ(eepBack, eep);
  EXPECT_EQ(chip.counters().ignoredWhileBusy, 0u) << "the firmware's waits cover the chip's";

  // Page size 0: each byte written on its own (the classic AVR's flash).
  VirtualClock classicClock;
  SimulatedUsbasp classic(classicClock, fixedChip(ChipKind::AT90LS4433));
  classic.open();
  classic.request(kConnect, 0, 0, answer);
  classicClock.advanceNanoseconds(25'000'000);
  // kTransmit sends one raw instruction; the value's low byte 0xAC and then 0x53 make Programming
  // Enable.
  classic.request(kTransmit, 0x53AC, 0, answer);
  classicClock.clearEvents();
  const std::array<std::uint8_t, 2> word{0x34, 0x12};
  // Page size 0: each of the two bytes at addresses 6 and 7 is written on its own, with a flash
  // wait after each.
  EXPECT_EQ(classic.send(kWriteFlash, 6, writeFlashIndex(0, kBlockFirst | kBlockLast), word), 2u);
  EXPECT_EQ(classic.simulatedChip()->counters().flashWrites, 2u);
  EXPECT_EQ(classic.simulatedChip()->flash()[6], 0x34);
  EXPECT_EQ(classic.simulatedChip()->flash()[7], 0x12);
  EXPECT_EQ(delays(classicClock), (std::vector<std::uint32_t>(2, kFlashWaitUs)));
}

// The AVR models; the AT89S53 family is left out, as the USBasp refuses it.
const ModelId kAvrModels[] = {ModelId::KRM, ModelId::Orvino, ModelId::LumedaA, ModelId::VX500P001, ModelId::Kestra};

TEST(UsbaspBlocks, EveryAvrFamilyIsWrittenAndReadInBlocksLikeOnTheParallelPort) {
  for (const ModelId model : kAvrModels) {
    DeviceBench lpt;
    auto expected = lpt.device(model);
    SCOPED_TRACE(expected->ClassName().toStdString());
    ASSERT_EQ(lpt.run(*expected), kRunSucceeded);

    UsbaspBench usb;
    auto device = usb.device(model);
    // On failure the assertion prints every prompt text, joined with '|'.
    ASSERT_EQ(usb.run(*device), kRunSucceeded) << usb.prompt.texts().join(u'|').toStdString();
    const ChipSimulator& chip = usb.link->chip();
    EXPECT_EQ(chip.flash(), lpt.chip().flash());
    EXPECT_EQ(chip.eeprom(), lpt.chip().eeprom());
    EXPECT_EQ(chip.fuseLow(), lpt.chip().fuseLow());
    EXPECT_EQ(chip.fuseHigh(), lpt.chip().fuseHigh());
    EXPECT_EQ(chip.counters().ignoredWhileBusy, 0u);
    EXPECT_TRUE(usb.link->sent(usbasp::kWriteFlash) && usb.link->sent(usbasp::kReadFlash));
    // Fewer than one request per eight instructions, so the firmware must be running blocks, not
    // single instructions.
    EXPECT_LT(usb.link->requests.size() * 8, usb.link->instructions()) << "far fewer transfers than instructions";
    EXPECT_EQ(usb.progress.positionCalls, lpt.progress.positionCalls) << "the same steps shown";

    usb.link->requests.clear();
    const std::uint64_t before = usb.link->instructions();
    NoChooser chooser;
    // Reads the chip back through the same USB cable, with a chooser that declines every port.
    const std::optional<DeviceRead> read = usb.reader.devReading(device->info().family, 0, chooser, usb.progress);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->image.rom, device->Image.rom);
    EXPECT_EQ(read->image.eep, device->Image.eep);
    // Only the read's own requests and instructions count, since both were reset or noted just
    // before it.
    EXPECT_LT(usb.link->requests.size() * 8, usb.link->instructions() - before) << "read in blocks";
  }
}

class LineTrace final : public SpiTrace {
 public:
  // Keeps each traced instruction as one formatted line, so two runs can be compared line by line.
  void instruction(Operation operation, const std::vector<TracedByte>& bytes, std::uint32_t waitUs) override {
    lines << traceLine(operation, bytes, waitUs);
  }
  QStringList lines;
};

TEST(UsbaspBlocks, TheTraceListsTheInstructionsTheFirmwareSendsAsThroughTheParallelPort) {
  LineTrace lptTrace;
  DeviceBench lpt;
  lpt.driver.setTrace(&lptTrace);
  auto expected = lpt.device(ModelId::Kestra);
  ASSERT_EQ(lpt.run(*expected), kRunSucceeded);

  LineTrace usbTrace;
  UsbaspBench usb;
  usb.driver.setTrace(&usbTrace);
  auto device = usb.device(ModelId::Kestra);
  ASSERT_EQ(usb.run(*device), kRunSucceeded);
  // With the USBasp the driver sends blocks, yet the trace must still list each instruction, with
  // its wait, the same as the parallel port does.
  ASSERT_EQ(usbTrace.lines.size(), lptTrace.lines.size());
  for (qsizetype i = 0; i < lptTrace.lines.size(); ++i)
    ASSERT_EQ(usbTrace.lines[i].toStdString(), lptTrace.lines[i].toStdString()) << "instruction " << i;
}

enum class Fault { Fails, Unplugged, TakenInPart };

struct BlockFault {
  const char* what;
  std::uint8_t request;  // the fault hits the nth transfer of this request
  int nth;
  Fault fault;
  QString message;
};

// Faults are placed by the request's position in a clean run, because the simulation's fault
// indices count every transfer.
TEST(UsbaspBlocks, AFaultInsideABlockEndsTheRunWithTheCablesMessageAndNothingReportedWritten) {
  const QString gone = text::kUsbCableGone.arg(QStringLiteral("USBasp"));
  const BlockFault cases[] = {
      {"flash block fails", usbasp::kWriteFlash, 5, Fault::Fails, QStringLiteral("LIBUSB_ERROR_IO")},
      {"cable pulled out in a flash block", usbasp::kWriteFlash, 5, Fault::Unplugged, gone},
      {"flash block taken in part", usbasp::kWriteFlash, 5, Fault::TakenInPart,
       QStringLiteral("передано 96 байт из 192")},
      {"EEPROM block fails", usbasp::kWriteEeprom, 1, Fault::Fails, QStringLiteral("LIBUSB_ERROR_IO")},
      {"cable pulled out in a read block", usbasp::kReadFlash, 3, Fault::Unplugged, gone},
  };
  // Orvino (ATmega8): EEPROM steps every 32 bytes, flash steps every page.
  const auto earnedSteps = [](const ChipCounters& c) { return c.eepromWrites / 32 + c.pageWrites; };
  for (const BlockFault& c : cases) {
    SCOPED_TRACE(c.what);
    UsbaspBench clean;
    auto cleanDevice = clean.device(ModelId::Orvino);
    ASSERT_EQ(clean.run(*cleanDevice), kRunSucceeded);
    std::int64_t at = -1;
    for (int i = 0, seen = 0; i < static_cast<int>(clean.link->requests.size()) && at < 0; ++i)
      if (clean.link->requests[i] == c.request && seen++ == c.nth) at = i;
    ASSERT_GE(at, 0) << "the run sends that block";

    UsbSimulation simulation;
    (c.fault == Fault::Fails ? simulation.faults.failAt
     : c.fault == Fault::Unplugged ? simulation.faults.unplugAt
                                   : simulation.faults.shortReadAt) = at;
    UsbaspBench bench(simulation);
    auto device = bench.device(ModelId::Orvino);
    EXPECT_EQ(bench.run(*device), kRunFailed);
    ASSERT_EQ(bench.prompt.shown().size(), 1u);
    const QString shown = bench.prompt.shown().front().text;
    EXPECT_TRUE(shown.contains(c.message)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(text::kRunAborted)) << shown.toStdString();
    EXPECT_EQ(bench.view.sounds, 0);
    const ChipCounters& counters = bench.link->chip().counters();
    if (c.request != usbasp::kReadFlash) {
      // The ATmega8 has 128 pages of flash; fewer page writes show the fault stopped the write
      // partway.
      EXPECT_LT(counters.pageWrites, 128u) << "the run broke off while writing";
      // The highest progress step shown must not exceed what the chip's counters prove it
      // received.
      EXPECT_LE(static_cast<std::uint32_t>(bench.progress.peak), earnedSteps(counters))
          << "no step for a block the chip did not get";
    }
    // Even after the fault the cable released the chip, which has left programming mode.
    EXPECT_FALSE(bench.link->chip().inProgrammingMode()) << "the lines were let go";
  }
}

}  // namespace
}  // namespace quellor::isp::test
