#include "Clock.h"
#include "Framing.h"
#include "ByteModeChip.h"
#include "PageModeChip.h"
#include "ProgrammerSimulator.h"
#include "SimulatedSerialPort.h"

#include <gtest/gtest.h>

#include <functional>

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

// The program's end of the real line: written bytes wait in the output
// queue until sent, 11 bits each at 115200 baud. A flush drops what the line
// has not sent; a purge drains first, so every command reaches the box.
TEST(SimulatedSerialPort, AFlushLosesWhatTheLineHasNotSentAndAPurgeSendsItFirst) {
  constexpr double kByte = tx::sim::kLineByteSeconds;
  using Commands = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    double lineRuns;  // time the line has before the call
    bool purge;       // purge (drain, then flush) or a bare flush
    Commands heard;
  };
  const Case cases[] = {
      {"flush at once", 0, false, {}},
      {"flush after one command's time", 2 * kByte, false, {{0xC6, 0x33}}},
      {"flush after both", 4 * kByte, false, {{0xC6, 0x33}, {0xC6, 0x73}}},
      {"purge at once", 0, true, {{0xC6, 0x33}, {0xC6, 0x73}}},
  };
  for (const Case& c : cases) {
    tx::VirtualClock clock;
    tx::sim::ProgrammerSimulator box(tx::WriteMode::Byte, {.lineByteSeconds = kByte});
    tx::sim::SimulatedSerialPort port(box, clock);
    const std::uint8_t words[] = {0xC6, 0x33, 0xC6, 0x73};
    port.write(words, 4);
    EXPECT_TRUE(box.log().empty()) << c.name;  // nothing is on the box the moment it is written
    clock.advance(c.lineRuns);
    if (c.purge)
      EXPECT_TRUE(port.purge());
    else
      port.flush();
    Commands heard;
    for (const tx::sim::LogEntry& e : box.log()) heard.emplace_back(e.code, e.data);
    EXPECT_EQ(heard, c.heard) << c.name;
    EXPECT_EQ(port.outputQueued(), 0u) << c.name;
    if (!heard.empty()) {
      // Each command is heard once its last byte is through.
      EXPECT_NEAR(box.log()[0].time, 2 * kByte, 1e-12) << c.name;
    }
  }
}

// The input queue: a purge of the input drops the bytes that have arrived,
// not those still on their way; a box reset does not take back bytes the
// port has received.
TEST(SimulatedSerialPort, TheInputQueueHoldsWhatHasArrived) {
  struct Case {
    const char* name;
    double before;  // time between the command and the call
    std::function<void(tx::sim::SimulatedSerialPort&)> call;
    bool replyRead;
  };
  const Case cases[] = {
      {"input purge after the reply came", 0.05, [](auto& p) { p.purgeInput(); }, false},
      {"input purge before the reply came", 0.01, [](auto& p) { p.purgeInput(); }, true},
      {"purge after the reply came", 0.05, [](auto& p) { p.purge(); }, false},
      {"box reset after the reply came", 0.05, [](auto& p) { p.setDtr(false); }, true},
      {"box reset before the reply came", 0.01, [](auto& p) { p.setDtr(false); }, false},
  };
  for (const Case& c : cases) {
    tx::VirtualClock clock;
    tx::sim::ProgrammerSimulator box(tx::WriteMode::Page, {.bootSeconds = 0, .replyLatency = 0.05});
    tx::sim::SimulatedSerialPort port(box, clock);
    const std::uint8_t query = 0xF3;
    port.write(&query, 1);
    clock.advance(c.before);
    c.call(port);
    const std::optional<std::uint8_t> b = port.readByte();
    EXPECT_EQ(b.has_value(), c.replyRead) << c.name;
    if (b) {
      EXPECT_EQ(*b, 0xC0) << c.name;
    }
  }
}

TEST(ProgrammerSimulator, RepliesCanComeWithoutTheirDataOrTwice) {
  struct Case {
    const char* name;
    std::function<void(tx::sim::SimulatorFaults&)> fault;
    std::vector<std::uint8_t> wire;
  };
  // ShiftIn of an erased chip outside programming: 0xFF, bit-reversed 0xFF.
  const Case cases[] = {
      {"as it should", [](auto&) {}, {0xE5, 0x7F}},
      {"without data",
       [](auto& f) {
         f.malformedReply = 0;
         f.malformedKind = tx::sim::MalformedKind::WithoutData;
       },
       {0xF4}},
      {"twice", [](auto& f) { f.repeatedReply = 0; }, {0xE5, 0x7F, 0xE5, 0x7F}},
  };
  for (const Case& c : cases) {
    tx::sim::ProgrammerSimulator box(tx::WriteMode::Page, {.bootSeconds = 0});
    c.fault(box.faults());
    const std::uint8_t shiftIn = 0xF5;
    box.receive(&shiftIn, 1, 0);
    std::vector<std::uint8_t> wire;
    while (auto b = box.takeByte(0)) wire.push_back(*b);
    EXPECT_EQ(wire, c.wire) << c.name;
  }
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
