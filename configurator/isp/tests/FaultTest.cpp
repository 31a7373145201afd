// Faults on the simulator, through the whole "Старт" road: the message and
// result of each, the chip as it is left, the display reset, and the window
// usable afterwards.
#include "ChipSimulator.h"
#include "DeviceBench.h"
#include "ProgrammingResults.h"
#include "ProgrammingTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quellor::isp::test {
namespace {

bool allErased(const std::vector<std::uint8_t>& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; });
}

struct FaultCase {
  const char* name;
  ModelId model;
  SimulatedTarget target;
  std::function<void(DeviceBench&)> inject;
  QString message;
  suite::MessageButtons buttons;
  bool chipTouched;   // something was written or erased
  bool chipErased;    // and it was left erased
};

void noFault(DeviceBench&) {}

const std::vector<FaultCase>& faultCases() {
  static const std::vector<FaultCase> cases = {
      {"no cable", ModelId::Orvino, fixedChip(ChipKind::ATmega8, false), noFault, text::kCheckCable, suite::Cancel,
       false, false},
      {"busy line stuck low", ModelId::KRM, fixedChip(ChipKind::AT90LS4433),
       [](DeviceBench& b) { b.kit.port().stickPin(11, false); }, text::kCheckCable, suite::Cancel, false, false},
      {"busy line stuck high", ModelId::KRM, fixedChip(ChipKind::AT90LS4433),
       [](DeviceBench& b) { b.kit.port().stickPin(11, true); }, text::kCheckCable, suite::Cancel, false, false},
      {"driver not open", ModelId::Kestra, fixedChip(ChipKind::ATtiny26),
       [](DeviceBench& b) { b.kit.CloseTVicPort(); }, text::kPortNotOpen, suite::Cancel, false, false},
      {"wrong chip", ModelId::Orvino, fixedChip(ChipKind::ATtiny26), noFault, text::kWrongChip, suite::Ok, false,
       false},
      {"wrong chip on the Lumeda", ModelId::LumedaA, fixedChip(ChipKind::ATmega8), noFault, text::kWrongChip,
       suite::Ok, false, false},
      {"no chip at all", ModelId::VX500P001, SimulatedTarget{SimulatedTarget::Chip::None}, noFault,
       text::kCannotStart, suite::Ok, false, false},
      {"chip refuses programming", ModelId::Kestra, fixedChip(ChipKind::ATtiny26),
       [](DeviceBench& b) { b.chip().setRefusesProgramming(true); }, text::kCannotStart, suite::Ok, false, false},
      {"Tarsel write test fails", ModelId::Tarsel, fixedChip(ChipKind::AT89S53),
       [](DeviceBench& b) { b.chip().flipOnRead(ChipMemory::Flash, 0, 0x01); }, text::kCannotStart, suite::Ok,
       true, true},
      {"Tarsel on an AVR", ModelId::TarselPT, fixedChip(ChipKind::ATmega8), noFault, text::kCannotStart, suite::Ok,
       false, false},
      {"flipped EEPROM bit", ModelId::Orvino, fixedChip(ChipKind::ATmega8),
       [](DeviceBench& b) { b.chip().flipOnRead(ChipMemory::Eeprom, 300, 0x10); }, text::kWriteError, suite::Ok,
       true, true},
      {"flipped flash bit", ModelId::LumedaN, fixedChip(ChipKind::ATmega161),
       [](DeviceBench& b) { b.chip().flipOnRead(ChipMemory::Flash, 0x3FFF, 0x80); }, text::kWriteError, suite::Ok,
       true, true},
      {"flipped Tarsel bit", ModelId::Tarsel9, fixedChip(ChipKind::AT89S53),
       [](DeviceBench& b) { b.chip().flipOnRead(ChipMemory::Flash, 0x1234, 0x02); }, text::kWriteError, suite::Ok,
       true, true},
      {"flipped KRM word", ModelId::KRM, fixedChip(ChipKind::AT90LS4433),
       [](DeviceBench& b) { b.chip().flipOnRead(ChipMemory::Flash, 2 * 2047 + 1, 0x01); }, text::kWriteError,
       suite::Ok, true, true},
      {"chip stuck busy", ModelId::VX500U001, fixedChip(ChipKind::ATmega8),
       [](DeviceBench& b) { b.chip().setStuckBusy(true); }, text::kWriteError, suite::Ok, true, false},
      {"EEPROM wait too short for the chip", ModelId::Kestra, fixedChip(ChipKind::ATtiny26),
       [](DeviceBench& b) { b.chip().setBusyTimes({4'500, 12'000, 9'000, 4'500}); }, text::kWriteError, suite::Ok,
       true, true},
      // The EEPROM read-back right after the last page write finds the chip
      // still busy, and so does the erase that follows: the chip keeps what it has.
      {"page wait too short for the chip", ModelId::OrvinoTech, fixedChip(ChipKind::ATmega8),
       [](DeviceBench& b) { b.chip().setBusyTimes({6'000, 9'000, 9'000, 4'500}); }, text::kWriteError, suite::Ok,
       true, false},
  };
  return cases;
}

TEST(Faults, EachEndsWithItsMessageAndLeavesTheWindowUsable) {
  for (const FaultCase& c : faultCases()) {
    SCOPED_TRACE(c.name);
    DeviceBench bench(c.target);
    auto device = bench.device(c.model);
    c.inject(bench);
    bench.prompt.clear();

    EXPECT_EQ(bench.run(*device), kRunFailed);
    ASSERT_EQ(bench.prompt.shown().size(), 1u) << bench.prompt.texts().join(QStringLiteral(" | ")).toStdString();
    const auto& shown = bench.prompt.shown().front();
    EXPECT_EQ(shown.text, c.message);
    EXPECT_EQ(shown.type, suite::MessageType::Error);
    EXPECT_EQ(shown.buttons, c.buttons);
    EXPECT_EQ(bench.view.alerts, std::vector<AlertKind>{AlertKind::Error});
    EXPECT_EQ(bench.view.alertDepth, 0) << "the alert stops when the dialog closes";
    EXPECT_TRUE(countedSecondsThenShowed(bench.view.elapsed, text::kNoElapsedTime));
    EXPECT_EQ(bench.view.sounds, 0);
    if (!bench.progress.texts.isEmpty()) {
      EXPECT_EQ(bench.progress.texts.back(), text::kLabelIdle);
      EXPECT_EQ(bench.progress.maximum, 100);
      EXPECT_EQ(bench.progress.position, 0);
      EXPECT_FALSE(bench.view.percentage.back());
    }
    if (ChipSimulator* chip = bench.kit.chip()) {
      const ChipCounters& n = chip->counters();
      const bool touched = n.erases + n.pageWrites + n.flashWrites + n.eepromWrites + n.fuseWrites > 0;
      EXPECT_EQ(touched, c.chipTouched);
      if (c.chipErased) {
        EXPECT_TRUE(allErased(chip->flash()));
      }
      EXPECT_FALSE(chip->inProgrammingMode()) << "programming ended";
    }
    EXPECT_FALSE(bench.driver.isRunning());
  }
}

TEST(Faults, NoCableCheckRunsTwiceAndSleepsAsItChecks) {
  DeviceBench bench(fixedChip(ChipKind::ATmega8, false));
  auto device = bench.device(ModelId::Orvino);
  bench.run(*device);
  EXPECT_EQ(bench.clock.sleptMilliseconds(), 1000u) << "twice one 500 ms sleep: the sense lines read high at once";

  DeviceBench stuck(fixedChip(ChipKind::ATmega8));
  stuck.kit.port().stickPin(12, false);
  auto other = stuck.device(ModelId::Orvino);
  stuck.run(*other);
  EXPECT_EQ(stuck.clock.sleptMilliseconds(), 2000u) << "twice two 500 ms sleeps";
}

TEST(Faults, CableThatAnswersTheSecondTimeLetsTheRunGoOn) {
  DeviceBench bench(fixedChip(ChipKind::ATtiny26));
  auto device = bench.device(ModelId::Kestra);
  bench.kit.port().stickPin(11, true);
  bench.onPump = [&] { bench.kit.port().releasePin(11); };  // plugged in during the first check
  EXPECT_EQ(bench.run(*device), kRunSucceeded);
  EXPECT_EQ(bench.prompt.texts(), QStringList{text::kSuccess});
}

TEST(Faults, PortUnpluggedMidRunIsReportedAndTheNextRunWorks) {
  for (const ModelId model : {ModelId::KRM, ModelId::Tarsel, ModelId::VX500P002}) {
    SCOPED_TRACE(static_cast<int>(model));
    DeviceBench bench;
    auto device = bench.device(model);
    bench.kit.port().failAfter(20'000);  // well into the run
    EXPECT_EQ(bench.run(*device), kRunFailed);
    ASSERT_EQ(bench.prompt.shown().size(), 1u);
    EXPECT_EQ(bench.prompt.shown().front().text,
              QStringLiteral("Ошибка обмена с LPT портом 0378H:\rустройство отключено.\rПрограммирование прервано."));
    EXPECT_EQ(bench.progress.texts.back(), text::kLabelIdle);
    EXPECT_EQ(bench.progress.maximum, 100);
    EXPECT_TRUE(countedSecondsThenShowed(bench.view.elapsed, text::kNoElapsedTime));
    EXPECT_FALSE(bench.driver.isRunning());

    bench.kit.port().replug();
    bench.prompt.clear();
    EXPECT_EQ(bench.run(*device), kRunSucceeded);
    EXPECT_EQ(bench.prompt.texts(), QStringList{text::kSuccess});
  }
}

TEST(Faults, LinesAreLeftIdleAfterARun) {
  struct Case {
    ModelId model;
    bool reset;  // RESET level left on pin 9
  };
  // The 8051 runs with RESET low, the AVRs with RESET high.
  const Case cases[] = {{ModelId::Tarsel, false}, {ModelId::KRM, true}, {ModelId::Orvino, true},
                        {ModelId::LumedaA, true}, {ModelId::Kestra, true}};
  for (const Case& c : cases) {
    DeviceBench bench;
    auto device = bench.device(c.model);
    EXPECT_EQ(bench.run(*device), kRunSucceeded);
    EXPECT_EQ(bench.kit.port().pinLevel(9), c.reset) << static_cast<int>(c.model);
    EXPECT_FALSE(bench.kit.port().pinLevel(6)) << static_cast<int>(c.model);
  }
}

}  // namespace
}  // namespace quellor::isp::test
