#pragma once
// How each device family is programmed, as data: its chip class, progress
// maximum, signature test, erase rule, page and progress masks, fuse values
// and success code.
#include "DeviceModelTable.h"
#include "InstructionSet.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quellor::isp {

enum class EraseRule {
  EraseAndReenter,        // ChipErase, EndProgramming, ProgrammingEnable
  ReenterThenEraseTwice,  // EndProgramming, ProgrammingEnable, then twice the above
  EraseOnly,              // ChipErase
  WriteTest,              // the AT89S53's erase and write test
};

struct FamilyRecipe {
  Family family;
  ChipClass chip;
  int progressMaximum;
  std::array<std::int16_t, 3> signature;  // -1: byte not tested
  EraseRule erase;
  std::uint16_t pageMask;   // 0: program words written one by one
  std::uint16_t stepMask;   // a step for every address whose (address AND mask) = mask
  std::uint8_t fuseLow;     // the one fuse byte where the chip has only one
  std::optional<std::uint8_t> fuseHigh;
  std::int32_t successCode;
  bool pumpOnStep;          // VX500 does not service the window per step
};

const FamilyRecipe& familyRecipe(Family family);

}  // namespace quellor::isp
