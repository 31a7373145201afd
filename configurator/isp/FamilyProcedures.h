#pragma once
// The programming procedures of the six device families (what each family's
// ProgramDevice runs): write the memory image, read it all back, write the
// fuses.
#include "DeviceModelTable.h"
#include "IspEnvironment.h"
#include "MemoryImage.h"
#include "ProgressDisplay.h"

#include <cstdint>

namespace quellor::isp {

// Creates the family's chip object (which measures the clock), shows
// "Программирование" with the family's progress maximum and runs the
// family's steps. Whatever happens, also when an error is raised, it then
// ends programming, frees the chip object (leaving the lines idle) and
// resets the display. Returns the family's code: kWrongChip,
// kReadBackDiffers, kNoProgrammingMode or the success code. The image must
// have the family's sizes (std::invalid_argument otherwise, before anything
// touches the port).
std::int32_t runFamilyProcedure(const IspEnvironment& environment, ProgressDisplay& display, Family family,
                                const MemoryImage& image, std::uint16_t port);

}  // namespace quellor::isp
