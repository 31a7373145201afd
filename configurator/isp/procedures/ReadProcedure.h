#pragma once
// Reading a device back: the family's chip object enters programming mode,
// checks the signature where the chip has one, and reads the program memory
// of the family's size and the EEPROM where the family has one. Nothing is
// written or erased.
#include "DeviceModelTable.h"
#include "IspEnvironment.h"
#include "MemoryImage.h"
#include "ProgressDisplay.h"

#include <cstdint>

namespace quellor::isp {

// Result code of a read that got the whole memory; the failures are those of
// programming (kWrongChip, kNoProgrammingMode).
inline constexpr std::int32_t kReadComplete = 1;

struct ReadOutcome {
  std::int32_t code;
  MemoryImage image;     // the memory as read (complete only with kReadComplete)
  bool chipIdentified;   // false where the chip has no signature to check
};

// The progress maximum of a family's read: one step per EEPROM byte and
// program word (or code byte) that the family steps at.
int readProgressMaximum(Family family);

// Creates the family's chip object, shows "Чтение" with the read's progress
// maximum and reads. Whatever happens, also when an error is raised, it then
// ends programming, frees the chip object and resets the display.
ReadOutcome runReadProcedure(const IspEnvironment& environment, ProgressDisplay& display, Family family,
                             std::uint16_t port);

}  // namespace quellor::isp
