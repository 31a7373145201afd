#include "link/Clock.h"
#include "link/Framing.h"
#include "sim/ByteModeChip.h"
#include "sim/PageModeChip.h"
#include "sim/ProgrammerSimulator.h"
#include "sim/SimulatedSerialPort.h"

#include <gtest/gtest.h>

namespace {

using tx::sim::ByteModeChip;
using tx::sim::PageModeChip;

void instruction(PageModeChip& chip, std::initializer_list<std::uint8_t> bytes, double at) {
  chip.controlWord(0x00, at);
  for (std::uint8_t b : bytes) chip.clockIn(b, at);
  chip.controlWord(0x20, at);
}

std::vector<std::uint8_t> readPage(PageModeChip& chip, int page, double at) {
  chip.controlWord(0x00, at);
  for (std::uint8_t b : {std::uint8_t{0xAA}, std::uint8_t{0x30}, static_cast<std::uint8_t>(page >> 3),
                         static_cast<std::uint8_t>(page * 32 & 0xFF)})
    chip.clockIn(b, at);
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 32; ++i) {
    data.push_back(chip.presented());
    chip.clockIn(0xFF, at);
  }
  chip.controlWord(0x20, at);
  return data;
}

TEST(PageModeChip, NeedsEnableAndIgnoresInstructionsWhileBusy) {
  PageModeChip chip;
  chip.controlWord(0x20, 0);
  instruction(chip, {0xAA, 0x50, 0x00, 0x20, 1, 2, 3}, 0.0);  // not enabled yet: ignored
  EXPECT_EQ(chip.flash().cells()[0x20], 0xFF);
  instruction(chip, {0xAA, 0xAC, 0x53}, 0.001);
  EXPECT_TRUE(chip.programmingEnabled());
  instruction(chip, {0xAA, 0x50, 0x00, 0x20, 1, 2, 3}, 0.002);
  EXPECT_EQ(chip.flash().cells()[0x21], 2);
  // Begun during the page write time: ignored, and a read then shows 0xFF.
  instruction(chip, {0xAA, 0x50, 0x00, 0x40, 9}, 0.003);
  EXPECT_EQ(chip.flash().cells()[0x40], 0xFF);
  EXPECT_EQ(chip.ignoredInstructions(), 1);
  EXPECT_EQ(readPage(chip, 1, 0.0045)[0], 0xFF);
  const auto page = readPage(chip, 1, 0.007);
  EXPECT_EQ((std::vector<std::uint8_t>(page.begin(), page.begin() + 4)), (std::vector<std::uint8_t>{1, 2, 3, 0xFF}));
  // Letting the chip run leaves programming mode.
  chip.controlWord(0x60, 0.01);
  EXPECT_FALSE(chip.programmingEnabled());
}

TEST(PageModeChip, ProgrammingOnlyClearsBitsUntilErased) {
  PageModeChip chip;
  chip.controlWord(0x20, 0);
  instruction(chip, {0xAA, 0xAC, 0x53}, 0);
  instruction(chip, {0xAA, 0x50, 0x0F, 0xE0, 0x0F}, 0.01);
  instruction(chip, {0xAA, 0x50, 0x0F, 0xE0, 0xF3}, 0.02);
  EXPECT_EQ(chip.flash().cells()[0xFE0], 0x03);
  instruction(chip, {0xAA, 0x8A}, 0.03);
  EXPECT_EQ(chip.flash().cells()[0xFE0], 0xFF);
  instruction(chip, {0xAA, 0x50, 0x0F, 0xE0, 0xF3}, 0.035);  // still erasing
  EXPECT_EQ(chip.flash().cells()[0xFE0], 0xFF);
  instruction(chip, {0xAA, 0x50, 0x0F, 0xE0, 0xF3}, 0.05);
  EXPECT_EQ(chip.flash().cells()[0xFE0], 0xF3);
}

TEST(ByteModeChip, ProgramsAtAnAddressThatMovesOnAndResetsToZero) {
  ByteModeChip chip;
  EXPECT_EQ(chip.programNext(0x12, 0), 0xFF);  // not in byte programming: nothing written
  chip.programmerReset();
  chip.controlWord(0xA7, 0);
  chip.controlWord(0x67, 0);
  EXPECT_EQ(chip.programNext(0x12, 0), 0x12);
  EXPECT_EQ(chip.programNext(0x34, 0), 0x34);
  EXPECT_EQ(chip.address(), 2);
  chip.programmerReset();
  EXPECT_EQ(chip.address(), 0);
  // A short erase pulse erases nothing; a full one erases all.
  chip.controlWord(0x33, 1.0);
  chip.controlWord(0x13, 1.0);
  chip.controlWord(0x33, 1.005);
  EXPECT_EQ(chip.flash().cells()[0], 0x12);
  chip.controlWord(0x13, 1.1);
  chip.controlWord(0x33, 1.11);
  EXPECT_EQ(chip.flash().cells()[0], 0xFF);
  EXPECT_FALSE(chip.programmingReady());
}

TEST(ProgrammerSimulator, IgnoresBytesWhileInResetOrBootingAndAnswersAfterwards) {
  tx::sim::ProgrammerSimulator box(tx::WriteMode::Page);
  const std::uint8_t query = 0xF3;
  box.setDtr(false, 0);
  box.receive(&query, 1, 0.1);
  box.setDtr(true, 0.2);
  box.receive(&query, 1, 1.0);  // still booting
  EXPECT_FALSE(box.nextByteTime());
  box.receive(&query, 1, 1.3);
  EXPECT_EQ(box.takeByte(1.3), 0xC0);
  EXPECT_EQ(box.takeByte(1.3), 0x00);
  // A data byte without a command is a protocol error and is dropped.
  const std::uint8_t stray = 0x12;
  box.receive(&stray, 1, 1.4);
  EXPECT_EQ(box.protocolErrors(), 1);
}

TEST(ProgrammerSimulator, SendsKeyBytesOnlyWhileReadingKeys) {
  tx::sim::ProgrammerSimulator box(tx::WriteMode::Page);
  const auto rom = tx::sim::keyRom(0x01, {1, 2, 3, 4, 5, 6});
  EXPECT_FALSE(box.touchKey(rom, 0));
  const std::uint8_t start = 0xF8;
  box.receive(&start, 1, 0);
  ASSERT_TRUE(box.touchKey(rom, 0));
  for (std::uint8_t expected : rom) EXPECT_EQ(box.takeByte(0), expected);
  box.setDtr(false, 1);
  EXPECT_FALSE(box.keyReading());
}

TEST(SimulatedSerialPort, InputWaitingOnlyWhenAByteIsDueNow) {
  tx::VirtualClock clock;
  tx::sim::ProgrammerSimulator box(tx::WriteMode::Page, {.bootSeconds = 0, .replyLatency = 0.05});
  tx::sim::SimulatedSerialPort port(box, clock);
  EXPECT_FALSE(port.inputWaiting());
  const std::uint8_t query = 0xF3;
  port.write(&query, 1);
  EXPECT_FALSE(port.inputWaiting());  // the reply is still 50 ms away
  clock.advance(0.05);
  EXPECT_TRUE(port.inputWaiting());
  EXPECT_EQ(port.readByte(), 0xC0);
}

TEST(ProgrammerSimulator, AFreshChipCanBePutIntoTheSocketAgain) {
  tx::sim::ProgrammerSimulator box(tx::WriteMode::Page, {.bootSeconds = 0});
  box.removeChip();
  const std::uint8_t query = 0xF3;
  box.receive(&query, 1, 0);
  EXPECT_EQ(box.takeByte(0), 0xF0);  // no chip: a single byte other than 0xC0
  box.insertChip(tx::WriteMode::Page);
  ASSERT_NE(box.chip(), nullptr);
  EXPECT_EQ(box.chip()->flash().read(0), 0xFF);
  box.receive(&query, 1, 0);
  EXPECT_EQ(box.takeByte(0), 0xC0);
}

}  // namespace
