#pragma once
// What the USB cables' emulation tests share: a bench that also reads chips
// back, a random image of a family's sizes, and the families' short names
// for test names.
#include "DeviceBench.h"
#include "DeviceReader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quellor::isp::emulation {

struct ReadBench : test::DeviceBench {
  using DeviceBench::DeviceBench;
  DeviceReader reader{driver, port, clock, prompt, view};
};

inline MemoryImage imageOf(Family family, unsigned seed = 21) {
  const FamilyInfo& info = familyInfo(family);
  MemoryImage image(info.romSize, info.eepSize);
  image.rom = test::randomBytes(info.romSize, seed);
  image.eep = test::randomBytes(info.eepSize, seed + 1);
  return image;
}

inline const char* familyName(Family f) {
  static const char* names[] = {"KRM", "Tarsel", "Orvino", "Lumeda", "VX500", "Kestra"};
  return names[static_cast<int>(f)];
}

// A chip the cable programmed holds what the parallel port's run left, and
// every write was waited for.
inline void expectProgrammedLike(const ChipSimulator& chip, const ChipSimulator& expected) {
  EXPECT_EQ(chip.flash(), expected.flash());
  EXPECT_EQ(chip.eeprom(), expected.eeprom());
  EXPECT_EQ(chip.fuseLow(), expected.fuseLow());
  EXPECT_EQ(chip.fuseHigh(), expected.fuseHigh());
  EXPECT_EQ(chip.counters().ignoredWhileBusy, 0u);
  EXPECT_FALSE(chip.inProgrammingMode()) << "the chip runs after the run";
}

// Reads the chip back through the cable: the image equals the expected
// chip's memories, and the read wrote nothing.
inline void expectReadsBackLike(ReadBench& bench, Family family, ChipSimulator& chip, const ChipSimulator& expected) {
  chip.resetCounters();
  const std::optional<DeviceRead> read = bench.reader.RunReading(family, bench.progress, 1);
  ASSERT_TRUE(read) << bench.prompt.texts().join(u'|').toStdString();
  EXPECT_TRUE(std::equal(read->image.rom.begin(), read->image.rom.end(), expected.flash().begin()));
  EXPECT_TRUE(std::equal(read->image.eep.begin(), read->image.eep.end(), expected.eeprom().begin()));
  EXPECT_EQ(chip.counters().flashWrites + chip.counters().pageWrites + chip.counters().erases, 0u);
  EXPECT_TRUE(bench.prompt.shown().empty());
}

}  // namespace quellor::isp::emulation
