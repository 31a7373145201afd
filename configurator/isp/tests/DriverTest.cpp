// The programming driver: the success road through a device model, the cable
// check, the port choice of the "Старт" command, the confirmation before a
// placeholder image reaches a real chip, and the family a run programs.
#include "ChipSimulator.h"
#include "DeviceBench.h"
#include "ElapsedTime.h"
#include "ModelCatalogue.h"
#include "ProgrammingResults.h"
#include "ProgrammingTexts.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace quellor::isp::test {
namespace {

class ScriptedChooser final : public PortChooser {
 public:
  explicit ScriptedChooser(std::optional<std::int32_t> answer) : answer_(answer) {}
  std::optional<std::int32_t> choosePort() override {
    ++shown;
    return answer_;
  }
  int shown = 0;

 private:
  std::optional<std::int32_t> answer_;
};

bool holdsImage(const ChipSimulator& chip, const MemoryImage& image) {
  return std::equal(image.rom.begin(), image.rom.end(), chip.flash().begin()) && chip.eeprom() == image.eep;
}

TEST(Driver, SuccessShowsTheMessageTimeAndSound) {
  DeviceBench bench;
  auto device = bench.device(ModelId::LumedaPT);
  const std::int64_t before = bench.clock.nowNanoseconds();
  EXPECT_EQ(bench.run(*device), kRunSucceeded);

  EXPECT_TRUE(holdsImage(bench.chip(), device->Image));
  ASSERT_EQ(bench.prompt.shown().size(), 1u);
  EXPECT_EQ(bench.prompt.shown().front().text, QStringLiteral("Программирование завершено успешно"));
  EXPECT_EQ(bench.prompt.shown().front().type, suite::MessageType::Information);
  EXPECT_EQ(bench.prompt.shown().front().buttons, suite::Ok);
  EXPECT_EQ(bench.view.sounds, 1);
  EXPECT_EQ(bench.view.alerts, std::vector<AlertKind>{AlertKind::Success});
  EXPECT_EQ(bench.view.alertDepth, 0);

  // The seconds counted while the run lasts, then the time of ProgramDevice,
  // written before the message and again at the end.
  const QStringList& elapsed = bench.view.elapsed;
  ASSERT_GE(elapsed.size(), 3);
  const QString shown = elapsed.last();
  EXPECT_TRUE(countedSecondsThenShowed(elapsed.mid(0, elapsed.size() - 1), shown));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(shown).hasMatch());
  const std::int64_t whole = bench.clock.nowNanoseconds() - before;
  EXPECT_NE(shown, text::kNoElapsedTime);
  EXPECT_LE(shown, formatElapsed(whole));
}

// The elapsed-time panel follows the run second by second, also in the
// family that does not service the window on its progress steps.
TEST(Driver, TheElapsedTimeCountsTheSecondsWhileTheRunGoesOn) {
  for (const ModelId model : {ModelId::Tarsel, ModelId::VX500P001, ModelId::KRM}) {
    SCOPED_TRACE(static_cast<int>(model));
    DeviceBench bench;
    auto device = bench.device(model);
    std::vector<std::int64_t> shownAt;  // virtual time of each time shown
    std::vector<int> positions;         // and the progress position then
    bench.view.onElapsed = [&] {
      shownAt.push_back(bench.clock.nowNanoseconds());
      positions.push_back(bench.progress.position);
    };
    ASSERT_EQ(bench.run(*device), kRunSucceeded);

    const QStringList& elapsed = bench.view.elapsed;
    ASSERT_GE(elapsed.size(), 5) << "a run of a few seconds: " << elapsed.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(countedSecondsThenShowed(elapsed.mid(0, elapsed.size() - 1), elapsed.last()));
    // Each second is shown while the chip is being written or verified, on
    // the first progress step after it has passed (the VX500 steps once per
    // 32 EEPROM bytes, a third of a second), not when the run is over.
    const std::size_t ticks = static_cast<std::size_t>(elapsed.size()) - 2;
    for (std::size_t k = 1; k < ticks; ++k) {
      const std::int64_t late = shownAt[k] - shownAt[0] - static_cast<std::int64_t>(k) * 1'000'000'000;
      EXPECT_GE(late, 0) << k;
      EXPECT_LT(late, 400'000'000) << k << ": shown " << late / 1'000'000 << " ms after the second";
      EXPECT_GT(positions[k], 0) << k;
      EXPECT_GE(positions[k], positions[k - 1]) << k;
    }
  }
}

TEST(Driver, EveryModelProgramsThroughItsOwnProgramDevice) {
  for (const ModelInfo& m : modelTable()) {
    DeviceBench bench;
    auto device = bench.device(m.id);
    EXPECT_EQ(bench.run(*device), kRunSucceeded) << m.className;
    EXPECT_TRUE(holdsImage(bench.chip(), device->Image)) << m.className;
    EXPECT_EQ(bench.chip().model().kind, device->family().chip) << m.className;
  }
}

TEST(Driver, Atmega8FamiliesKeepTheirOwnProcedures) {
  const std::pair<ModelId, std::pair<std::uint8_t, std::uint8_t>> cases[] = {
      {ModelId::Orvino34, {0x3F, 0xDF}}, {ModelId::VX500U003, {0x31, 0xCF}}};
  for (const auto& [model, fuses] : cases) {
    DeviceBench bench;
    auto device = bench.device(model);
    ASSERT_EQ(bench.run(*device), kRunSucceeded);
    EXPECT_EQ(bench.chip().fuseLow(), fuses.first);
    EXPECT_EQ(bench.chip().fuseHigh(), fuses.second);
  }
  DeviceBench bench;
  MemoryImage kestra(2048, 128);
  EXPECT_EQ(bench.driver.program(Family::Kestra, kestra, false, bench.progress, 1), 1);
}

TEST(Driver, DeviceWithoutTheDriverIsNoSuccess) {
  DeviceBench bench;
  DeviceContext context{&bench.prompt, &bench.images, nullptr};
  auto device = createDevice(ModelId::Kestra, context);
  device->LoadFactoryImage();
  EXPECT_EQ(bench.run(*device), kRunFailed);
  EXPECT_EQ(bench.prompt.texts(), QStringList{text::kCannotStart});
  EXPECT_EQ(bench.view.sounds, 0);
}

TEST(Driver, CheckCableCodes) {
  struct Case {
    const char* name;
    std::function<void(VirtualPortKit&)> setUp;
    std::int32_t code;
  };
  const Case cases[] = {
      {"cable", [](VirtualPortKit&) {}, kCablePresent},
      {"no cable", [](VirtualPortKit& k) { k.port().setCablePresent(false); }, kCableSenseHigh},
      {"pin 12 stuck low", [](VirtualPortKit& k) { k.port().stickPin(12, false); }, kCableSenseLow},
      {"pin 11 stuck high", [](VirtualPortKit& k) { k.port().stickPin(11, true); }, kCableSenseHigh},
      {"kit closed", [](VirtualPortKit& k) { k.CloseTVicPort(); }, kPortNotOpen},
  };
  for (const Case& c : cases) {
    DeviceBench bench;
    c.setUp(bench.kit);
    EXPECT_EQ(bench.driver.CheckCable(), c.code) << c.name;
  }
}

TEST(Driver, StartAsksForAPortWhenNoneIsChosen) {
  struct Case {
    std::int32_t chosen;
    std::optional<std::int32_t> dialog;
    int dialogShown;
    std::int32_t result;
    QStringList messages;
  };
  const Case cases[] = {
      {1, std::nullopt, 0, kRunSucceeded, {text::kSuccess}},
      {-1, std::nullopt, 1, kRunFailed, {}},
      {-1, 1, 1, kRunSucceeded, {text::kSuccess}},
      {0, 1, 1, kRunSucceeded, {text::kSuccess}},
      {2, 1, 1, kRunSucceeded, {text::kSuccess}},
      {-1, 0, 1, kRunFailed, {text::kPortNotOpen}},
  };
  for (const Case& c : cases) {
    DeviceBench bench;
    auto device = bench.device(ModelId::Kestra);
    ScriptedChooser chooser(c.dialog);
    EXPECT_EQ(bench.driver.devProgramming(*device, c.chosen, chooser, bench.progress), c.result) << c.chosen;
    EXPECT_EQ(chooser.shown, c.dialogShown) << c.chosen;
    EXPECT_EQ(bench.prompt.texts(), c.messages) << c.chosen;
    if (c.result == kRunSucceeded) {
      EXPECT_EQ(bench.port.selected.back(), 1);
    }
  }
}

TEST(Driver, PlaceholderImageForARealChipNeedsConfirmation) {
  for (const bool confirm : {false, true}) {
    DeviceBench bench;
    bench.port.pretendReal = true;
    FirmwareImageStore embedded(QStringList{}, true);  // the placeholders built into the program
    DeviceContext context{&bench.prompt, &embedded, &bench.driver};
    auto device = createDevice(ModelId::Kestra, context);
    ASSERT_EQ(device->LoadFactoryImage(), 0);
    ASSERT_TRUE(device->UsesPlaceholderImage());
    bench.prompt.queueAnswer(confirm ? suite::Ok : suite::Cancel);

    const std::int32_t result = bench.run(*device);
    ASSERT_GE(bench.prompt.shown().size(), 1u);
    EXPECT_EQ(bench.prompt.shown().front().text, text::kPlaceholderImage);
    EXPECT_EQ(bench.prompt.shown().front().type, suite::MessageType::Confirmation);
    EXPECT_EQ(bench.prompt.shown().front().buttons & (suite::Ok | suite::Cancel), suite::Ok | suite::Cancel);
    // Enter alone must not erase a real chip for a placeholder.
    EXPECT_EQ(suite::defaultButtonOf(bench.prompt.shown().front().buttons), suite::Cancel);
    if (confirm) {
      EXPECT_EQ(result, kRunSucceeded);
      EXPECT_TRUE(holdsImage(bench.chip(), device->Image));
    } else {
      EXPECT_EQ(result, kRunFailed);
      EXPECT_EQ(bench.prompt.shown().size(), 1u) << "no second message after Cancel";
      const ChipSimulator* chip = bench.kit.chip();
      EXPECT_TRUE(chip == nullptr || chip->counters().enables == 0) << "nothing was written";
      EXPECT_TRUE(countedSecondsThenShowed(bench.view.elapsed, text::kNoElapsedTime));
    }
  }
}

TEST(Driver, PlaceholderImageOnTheSimulatorIsNotQuestioned) {
  DeviceBench bench;
  FirmwareImageStore embedded(QStringList{}, true);
  DeviceContext context{&bench.prompt, &embedded, &bench.driver};
  auto device = createDevice(ModelId::KRM, context);
  ASSERT_EQ(device->LoadFactoryImage(), 0);
  ASSERT_TRUE(device->UsesPlaceholderImage());
  EXPECT_EQ(bench.run(*device), kRunSucceeded);
  EXPECT_EQ(bench.prompt.texts(), QStringList{text::kSuccess});
  EXPECT_TRUE(holdsImage(bench.chip(), device->Image));
}

TEST(Driver, AStartDuringARunIsIgnored) {
  DeviceBench bench;
  auto device = bench.device(ModelId::Kestra);
  auto other = bench.device(ModelId::KRM);
  std::int32_t nested = 0;
  bench.onPump = [&] {
    if (nested == 0) nested = bench.run(*other);
  };
  EXPECT_EQ(bench.run(*device), kRunSucceeded);
  EXPECT_EQ(nested, kRunFailed);
  EXPECT_EQ(bench.prompt.texts(), QStringList{text::kSuccess});
}

TEST(Driver, FirstRunOfTheProcessWaitsForThePortOnce) {
  DeviceBench bench;
  bench.driver.claimState().released = false;
  auto device = bench.device(ModelId::Kestra);
  ASSERT_EQ(bench.run(*device), kRunSucceeded);
  EXPECT_EQ(bench.clock.sleptMilliseconds(), 1000u + 7000u) << "cable check and the first claim";
  ASSERT_EQ(bench.run(*device), kRunSucceeded);
  EXPECT_EQ(bench.clock.sleptMilliseconds(), 2 * 1000u + 7000u);
}

TEST(ElapsedTime, MinutesAndSecondsTwoDigitsEach) {
  const std::pair<double, const char*> table[] = {
      {0, "00:00"}, {0.999, "00:00"}, {5, "00:05"}, {65, "01:05"}, {599.9, "09:59"}, {3661, "01:01"}, {-3, "00:00"},
  };
  for (const auto& [seconds, text] : table)
    EXPECT_EQ(formatElapsed(static_cast<std::int64_t>(seconds * 1e9)), QString::fromLatin1(text)) << seconds;
}

}  // namespace
}  // namespace quellor::isp::test
