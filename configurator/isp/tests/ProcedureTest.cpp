// A full run of every family's procedure on the simulator: the chip ends up
// holding the memory image and the family's fuses, with the family's
// progress, erases, page writes and result code.
#include "ChipSimulator.h"
#include "DeviceBench.h"
#include "FamilyRecipes.h"
#include "ProgrammingResults.h"
#include "ProgrammingTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace quellor::isp::test {
namespace {

struct FamilyCase {
  Family family;
  int maximum;
  int peak;          // the position the bar reaches (beyond the maximum where the steps run past it)
  int steps;
  std::int32_t code;
  std::uint32_t pageWrites;
  std::uint32_t erases;
  std::uint8_t fuseLow;
  std::uint8_t fuseLowMask;
  std::optional<std::uint8_t> fuseHigh;
  std::uint8_t fuseHighMask;
};

const FamilyCase kFamilies[] = {
    {Family::KRM, 4604, 4608, 4608, 1, 0, 1, 0xA2, 0x1F, std::nullopt, 0},
    {Family::Tarsel, 24574, 24575, 24576, 12289, 0, 2, 0, 0, std::nullopt, 0},
    {Family::Orvino, 288, 288, 288, 1, 128, 2, 0x3F, 0xFF, 0xDF, 0xFF},
    {Family::VX500, 288, 288, 288, 1, 128, 1, 0x31, 0xFF, 0xCF, 0xFF},
    {Family::Lumeda, 544, 544, 544, 2, 256, 1, 0xC5, 0xFF, std::nullopt, 0},
    {Family::Kestra, 144, 144, 144, 1, 64, 1, 0xE1, 0xFF, 0x17, 0x17},
};

const char* name(Family f) {
  static const char* names[] = {"KRM", "Tarsel", "Orvino", "Lumeda", "VX500", "Kestra"};
  return names[static_cast<int>(f)];
}

TEST(FamilyProcedures, EveryFamilyWritesVerifiesAndSetsItsFuses) {
  for (const FamilyCase& c : kFamilies) {
    SCOPED_TRACE(name(c.family));
    DeviceBench bench;
    const FamilyInfo& info = familyInfo(c.family);
    MemoryImage image(info.romSize, info.eepSize);
    image.rom = randomBytes(info.romSize, 7);
    image.eep = randomBytes(info.eepSize, 8);

    const std::int32_t code = bench.driver.programFamily(c.family, image, false, bench.progress, 1);
    EXPECT_EQ(code, c.code);

    const ChipSimulator& chip = bench.chip();
    EXPECT_EQ(chip.model().kind, info.chip);
    EXPECT_TRUE(std::equal(image.rom.begin(), image.rom.end(), chip.flash().begin())) << "flash";
    EXPECT_EQ(chip.eeprom(), image.eep) << "EEPROM";
    EXPECT_EQ(chip.fuseLow() & c.fuseLowMask, c.fuseLow & c.fuseLowMask);
    if (c.fuseHigh) {
      EXPECT_EQ(chip.fuseHigh() & c.fuseHighMask, *c.fuseHigh & c.fuseHighMask);
    }
    EXPECT_EQ(chip.counters().pageWrites, c.pageWrites);
    EXPECT_EQ(chip.counters().erases, c.erases);
    EXPECT_EQ(chip.counters().ignoredWhileBusy, 0u) << "every wait was long enough";
    EXPECT_FALSE(chip.inProgrammingMode()) << "the chip runs after the procedure";

    const RecordingProgress& p = bench.progress;
    ASSERT_FALSE(p.ranges.empty());
    EXPECT_EQ(p.ranges.front(), c.maximum);
    EXPECT_EQ(p.peak, c.peak);
    EXPECT_TRUE(p.texts.contains(text::kProgramming));
    EXPECT_TRUE(p.texts.contains(text::kVerifying));
    EXPECT_EQ(p.texts.back(), text::kLabelIdle);
    EXPECT_EQ(p.maximum, 100);
    EXPECT_EQ(p.position, 0);
    ASSERT_FALSE(bench.view.percentage.empty());
    EXPECT_TRUE(bench.view.percentage.front());
    EXPECT_FALSE(bench.view.percentage.back());
    EXPECT_TRUE(bench.prompt.shown().empty());
    // Every progress step services the window, except in the VX500 family.
    EXPECT_EQ(bench.pumps, c.family == Family::VX500 ? 0 : c.steps);
  }
}

TEST(FamilyProcedures, LumedaWritesEveryPageTwiceTheFirstTimeHalfLoaded) {
  DeviceBench bench;
  const FamilyInfo& info = familyInfo(Family::Lumeda);
  MemoryImage image(info.romSize, info.eepSize);
  image.rom = randomBytes(info.romSize, 3);
  ASSERT_EQ(bench.driver.programFamily(Family::Lumeda, image, false, bench.progress, 1), 2);
  EXPECT_EQ(bench.chip().counters().pageWrites, 256u);
  const auto& events = bench.clock.events();
  const auto pageWaits = std::count_if(events.begin(), events.end(), [](const ClockEvent& e) {
    return e.kind == ClockEvent::Kind::Delay && e.amount == 18000;
  });
  EXPECT_EQ(pageWaits, 256 + 1) << "one wait per page write, and one for the fuse";
}

TEST(FamilyProcedures, FamilyWaitsAddUp) {
  // The write waits alone: Tarsel 12288 code bytes of 2.5 ms plus the test
  // byte; KRM 256 EEPROM bytes and 4096 program bytes of 4 ms plus the fuse.
  struct Case {
    Family family;
    std::uint32_t us;
    std::size_t count;
  };
  const Case cases[] = {{Family::Tarsel, 2500, 12288 + 1}, {Family::KRM, 4000, 256 + 4096 + 1}};
  for (const Case& c : cases) {
    DeviceBench bench;
    const FamilyInfo& info = familyInfo(c.family);
    MemoryImage image(info.romSize, info.eepSize);
    bench.driver.programFamily(c.family, image, false, bench.progress, 1);
    const auto& events = bench.clock.events();
    const auto count = std::count_if(events.begin(), events.end(), [&](const ClockEvent& e) {
      return e.kind == ClockEvent::Kind::Delay && e.amount == c.us;
    });
    EXPECT_EQ(static_cast<std::size_t>(count), c.count) << name(c.family);
  }
}

// A shortened run (the first flash pages and EEPROM bytes) writes and
// verifies just those, leaves the rest erased and still sets the fuses; a
// window that would end inside a flash page is refused before the port is
// touched, since the page would never be written.
TEST(FamilyProcedures, AShortenedRunCoversOnlyTheFirstPages) {
  struct Window {
    Family family;
    std::size_t romBytes;
    std::size_t eepBytes;
    std::uint32_t pageWrites;  // Lumeda writes each 64-word page twice
    bool accepted;
  };
  const Window windows[] = {
      {Family::KRM, 6, 3, 0, true},      {Family::Tarsel, 5, 0, 0, true},     {Family::Orvino, 128, 4, 2, true},
      {Family::Lumeda, 128, 4, 2, true}, {Family::Kestra, 32, 1, 1, true},    {Family::Orvino, 96, 4, 0, false},
      {Family::Lumeda, 64, 0, 0, false}, {Family::Kestra, 16, 0, 0, false},   {Family::KRM, 7, 0, 0, false},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(std::string(name(w.family)) + " " + std::to_string(w.romBytes));
    DeviceBench bench;
    const FamilyInfo& info = familyInfo(w.family);
    MemoryImage image(info.romSize, info.eepSize);
    image.rom = randomBytes(info.romSize, 7);
    image.eep = randomBytes(info.eepSize, 8);
    bench.driver.setMemoryWindow({w.romBytes, w.eepBytes});
    if (!w.accepted) {
      EXPECT_THROW(bench.driver.programFamily(w.family, image, false, bench.progress, 1), std::invalid_argument);
      EXPECT_TRUE(bench.trace.empty());
      continue;
    }
    EXPECT_EQ(bench.driver.programFamily(w.family, image, false, bench.progress, 1),
              familyRecipe(w.family).successCode);
    const ChipSimulator& chip = bench.chip();
    const auto romEnd = image.rom.begin() + static_cast<std::ptrdiff_t>(w.romBytes);
    EXPECT_TRUE(std::equal(image.rom.begin(), romEnd, chip.flash().begin()));
    EXPECT_TRUE(std::all_of(chip.flash().begin() + static_cast<std::ptrdiff_t>(w.romBytes), chip.flash().end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::equal(image.eep.begin(), image.eep.begin() + static_cast<std::ptrdiff_t>(w.eepBytes),
                           chip.eeprom().begin()));
    EXPECT_TRUE(std::all_of(chip.eeprom().begin() + static_cast<std::ptrdiff_t>(w.eepBytes), chip.eeprom().end(),
                            [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(chip.counters().pageWrites, w.pageWrites);
    EXPECT_EQ(chip.counters().eepromWrites, w.eepBytes);
    EXPECT_EQ(chip.counters().fuseWrites > 0, w.family != Family::Tarsel);
  }
}

TEST(FamilyProcedures, ImageOfTheWrongSizeIsRefusedBeforeThePortIsTouched) {
  DeviceBench bench;
  MemoryImage image(100, 0);
  EXPECT_THROW(bench.driver.programFamily(Family::Kestra, image, false, bench.progress, 1),
               std::invalid_argument);
  EXPECT_TRUE(bench.trace.empty());
}

}  // namespace
}  // namespace quellor::isp::test
