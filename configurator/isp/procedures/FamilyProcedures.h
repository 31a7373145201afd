#pragma once
// The programming procedures of the six device families (what each family's
// ProgramDevice runs): write the memory image, read it all back, write the
// fuses.
#include "DeviceModelTable.h"
#include "IspEnvironment.h"
#include "MemoryImage.h"
#include "ProgressDisplay.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace quellor::isp {

// The part of the memories a run writes and verifies: all of them unless
// told otherwise. A shortened run covers the first bytes of each memory
// (whole flash pages) and leaves the rest as the chip erase left it; it is
// for checks over a port where each line change is slow (the real port kit
// on an emulated port), never for a device a user programs.
struct MemoryWindow {
  std::size_t romBytes = std::numeric_limits<std::size_t>::max();
  std::size_t eepBytes = std::numeric_limits<std::size_t>::max();
};

// Creates the family's chip object (which measures the clock), shows
// "Программирование" with the family's progress maximum and runs the
// family's steps. Whatever happens, also when an error is raised, it then
// ends programming, frees the chip object (leaving the lines idle) and
// resets the display. Returns the family's code: kWrongChip,
// kReadBackDiffers, kNoProgrammingMode or the success code. The image must
// have the family's sizes (std::invalid_argument otherwise, before anything
// touches the port), and a shortened window must end on a flash page (a
// word for the families that write word by word).
//
// `signature`, when given, receives the signature bytes the run read (-1 for
// a byte not read: the AT89S53 has none, and a run stops at the first byte
// that differs from the family's).
using SignatureRead = std::array<std::int16_t, 3>;
std::int32_t runFamilyProcedure(const IspEnvironment& environment, ProgressDisplay& display, Family family,
                                const MemoryImage& image, std::uint16_t port, MemoryWindow window = {},
                                SignatureRead* signature = nullptr);

// The bytes read, in hexadecimal, "??" for a byte not read ("1E 93 07",
// "?? ?? 07"); empty when none was read.
QString signatureText(const SignatureRead& signature);

}  // namespace quellor::isp
