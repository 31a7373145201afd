// The USBasp cable as it runs for real: LibUsbaspLink over libusb-1.0,
// against a USBasp emulated on the umockdev test bed with the simulated
// programmer's firmware and a chip on its ISP lines. Every AVR family
// programs and reads back as on the parallel port, in blocks; the cable's
// faults end the run with its message.
#include "EmulatedUsbasp.h"

#include "emulation/CableRuns.h"
#include "DeviceBench.h"
#include "DeviceReader.h"
#include "FamilyRecipes.h"
#include "LibUsbaspLink.h"
#include "PortError.h"
#include "ProgrammingResults.h"
#include "ProgrammingTexts.h"
#include "UsbCableTexts.h"
#include "UsbaspTransport.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quellor::isp::emulation {
namespace {

using suite::testbed::Testbed;
using test::DeviceBench;
using test::fixedChip;

const QString kCable = QStringLiteral("USBasp");

// The emulated programmer plugged into its own test bed, and the real cable
// (LibUsbaspLink over libusb-1.0) that a run uses.
struct EmulatedCable {
  EmulatedCable(Clock& clock, SimulatedTarget target)
      : device(clock, std::move(target)), cable(createLibUsbaspLink(), clock, false) {
    device.setBed(&bed);
    device.plugInto(bed);
  }

  Testbed bed;
  EmulatedUsbasp device;
  UsbaspTransport cable;
};

// Every family on an AVR chip: the USBasp refuses only the AT89S53 (Tarsel).
class UsbaspFamilies : public ::testing::TestWithParam<Family> {};

TEST_P(UsbaspFamilies, ProgramsAndReadsBackThroughLibusbAsOnTheParallelPort) {
  const Family family = GetParam();
  const MemoryImage image = imageOf(family);
  DeviceBench lpt;
  ASSERT_EQ(lpt.driver.programFamily(family, image, false, lpt.progress, 1), familyRecipe(family).successCode);
  const ChipSimulator& expected = lpt.chip();

  ReadBench bench;
  EmulatedCable usb(bench.clock, fixedChip(familyInfo(family).chip));
  bench.driver.setCable(&usb.cable);
  EXPECT_EQ(bench.driver.programFamily(family, image, false, bench.progress, 1), familyRecipe(family).successCode)
      << bench.prompt.texts().join(u'|').toStdString();
  ChipSimulator* chip = usb.device.chip();
  ASSERT_NE(chip, nullptr);
  expectProgrammedLike(*chip, expected);
  const std::vector<std::uint8_t> requests = usb.device.requests();
  EXPECT_NE(std::count(requests.begin(), requests.end(), usbasp::kWriteFlash), 0) << "flash went in blocks";
  EXPECT_TRUE(usb.device.unknownRequests().empty());

  expectReadsBackLike(bench, family, *chip, expected);
}

INSTANTIATE_TEST_SUITE_P(UsbaspEmulation, UsbaspFamilies,
                         ::testing::Values(Family::KRM, Family::Orvino, Family::Lumeda, Family::VX500, Family::Kestra),
                         [](const ::testing::TestParamInfo<Family>& info) { return familyName(info.param); });

TEST(UsbaspEmulation, TheProgrammerOnTheBusIsListedAndNotFoundOnceUnplugged) {
  VirtualClock clock;
  Testbed bed;
  EmulatedUsbasp device(clock, fixedChip(ChipKind::ATmega8));
  device.plugInto(bed);
  std::vector<QString> found;
  for (const FoundUsbCable& cable : findUsbaspCables()) found.push_back(cable.description);
  EXPECT_EQ(found, std::vector<QString>{QStringLiteral("USBasp")});

  device.unplugFrom(bed);
  EXPECT_TRUE(findUsbaspCables().empty());
  std::unique_ptr<UsbaspLink> link = createLibUsbaspLink();
  try {
    link->open();
    ADD_FAILURE() << "opened a programmer that is not there";
  } catch (const PortError& e) {
    // The message ends with the connection check's line: no cable on the bus.
    EXPECT_EQ(e.message(), text::kUsbCableNotFound.arg(kCable) +
                               QStringLiteral("\rUSB-кабель программирования: не подключен. Что сделать: подключите "
                                              "кабель FT232R, FT232H или USBasp"));
  }
}

// The cable's faults, each on a Kestra run (the smallest image): the run
// ends with the message, nothing is reported as written, the chip shows what
// reached it, and the driver runs again.
struct FaultCase {
  const char* what;
  UsbaspFault fault;
  QString message;          // the start of what the run shows
  bool secondRunSucceeds;   // with the fault gone (an unplugged cable stays out)
};

TEST(UsbaspEmulation, FaultsEndTheRunWithTheCablesMessageAndLeaveTheDriverReady) {
  using Kind = UsbaspFault::Kind;
  const QString failed = text::kUsbTransferFailed.arg(kCable, QString());
  const QString shortRead = text::kUsbShortRead.arg(kCable).section(u':', 0, 0);
  const FaultCase cases[] = {
      {"unplugged mid-write", {Kind::Unplug, usbasp::kWriteFlash, 3}, text::kUsbCableGone.arg(kCable), false},
      {"a block fails on the bus", {Kind::BusError, usbasp::kWriteFlash, 3}, failed, true},
      {"a stalled control pipe", {Kind::Stall, usbasp::kWriteFlash, 3}, failed, true},
      {"a block taken in part", {Kind::CutShort, usbasp::kWriteFlash, 3},
       text::kUsbShortWrite.arg(kCable).section(u':', 0, 0), true},
      {"a block read back in part", {Kind::CutShort, usbasp::kReadFlash, 0}, shortRead, true},
      {"an instruction's answer cut short", {Kind::CutShort, usbasp::kTransmit, 0}, shortRead, true},
      {"unplugged while reading back", {Kind::Unplug, usbasp::kReadFlash, 1}, text::kUsbCableGone.arg(kCable), false},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceBench bench;
    EmulatedCable usb(bench.clock, fixedChip(ChipKind::ATtiny26));
    usb.device.setFault(c.fault);
    bench.driver.setCable(&usb.cable);
    auto device = bench.device(ModelId::Kestra);
    EXPECT_EQ(bench.run(*device), kRunFailed);
    ASSERT_EQ(bench.prompt.shown().size(), 1u);
    const QString shown = bench.prompt.shown().front().text;
    EXPECT_TRUE(shown.startsWith(c.message.section(u'%', 0, 0))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(text::kSuccess));
    EXPECT_FALSE(bench.driver.isRunning());

    ChipSimulator* chip = usb.device.chip();
    ASSERT_NE(chip, nullptr);
    if (c.fault.request == usbasp::kWriteFlash) {
      EXPECT_FALSE(std::equal(device->Image.rom.begin(), device->Image.rom.end(), chip->flash().begin()))
          << "the rest of the image never came";
    }
    EXPECT_FALSE(chip->inProgrammingMode()) << "the lines were let go";
    EXPECT_TRUE(usb.device.unknownRequests().empty());

    usb.device.setFault({});
    bench.prompt.clear();
    EXPECT_EQ(bench.run(*device), c.secondRunSucceeds ? kRunSucceeded : kRunFailed);
    if (c.secondRunSucceeds) {
      EXPECT_TRUE(std::equal(device->Image.rom.begin(), device->Image.rom.end(), chip->flash().begin()));
    } else {
      ASSERT_EQ(bench.prompt.shown().size(), 1u);
      EXPECT_TRUE(bench.prompt.shown().front().text.startsWith(text::kUsbCableNotFound.arg(kCable)))
          << bench.prompt.shown().front().text.toStdString();
    }
  }
}

}  // namespace
}  // namespace quellor::isp::emulation
