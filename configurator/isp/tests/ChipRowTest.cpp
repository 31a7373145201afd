// Each chip is one row: every chip kind and every command set finds its own
// row, the rows composed from a parent's decoding and their own differences
// never accept one instruction twice, and each family's memories are those
// of its chip.
#include "ChipModels.h"
#include "DeviceModelTable.h"
#include "FamilyRecipes.h"

#include <gtest/gtest.h>

#include <set>

namespace quellor::isp::test {
namespace {

TEST(ChipRows, EveryChipKindAndCommandSetFindsItsOwnRow) {
  const auto rows = chipModels();
  ASSERT_EQ(rows.size(), 5u);
  std::set<ChipClass> classes;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ChipModel& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.kind, static_cast<ChipKind>(i)) << "rows follow ChipKind";
    EXPECT_EQ(&chipModel(row.kind), &row);
    EXPECT_EQ(&chipModel(row.chipClass), &row);
    EXPECT_TRUE(classes.insert(row.chipClass).second) << "two chips share a command set";
    EXPECT_EQ(instructionsOf(row.chipClass).data(), row.program.data());
    EXPECT_EQ(&sequencesOf(row.chipClass), &row.lines);
  }
}

// The decoding tables are joined from shared parts, so the first matching
// row must be the only one: otherwise the order of the parts would decide
// what the simulated chip does.
TEST(ChipRows, NoTwoDecodeRowsOfAChipAcceptTheSameInstruction) {
  for (const ChipModel& row : chipModels()) {
    SCOPED_TRACE(row.name);
    int overlaps = 0;
    for (int byte0 = 0; byte0 < 256; ++byte0) {
      for (int byte1 = 0; byte1 < 256; ++byte1) {
        int matches = 0;
        for (const SimInstruction& decode : row.instructions)
          if ((byte0 & decode.mask0) == decode.match0 && (byte1 & decode.mask1) == decode.match1) ++matches;
        if (matches > 1) ++overlaps;
      }
    }
    EXPECT_EQ(overlaps, 0);
  }
}

TEST(ChipRows, EachFamilysMemoriesAndCommandSetAreItsChips) {
  for (const Family family : {Family::KRM, Family::Tarsel, Family::Orvino, Family::Lumeda, Family::VX500,
                              Family::Kestra}) {
    const FamilyInfo& info = familyInfo(family);
    const ChipModel& chip = chipModel(info.chip);
    SCOPED_TRACE(chip.name);
    EXPECT_EQ(info.romSize, chip.flashBytes);
    EXPECT_EQ(info.eepSize, chip.eepromBytes);
    EXPECT_EQ(familyRecipe(family).chip, chip.chipClass);
  }
}

}  // namespace
}  // namespace quellor::isp::test
