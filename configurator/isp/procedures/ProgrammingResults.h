#pragma once
// Result codes of in-system programming.
#include <cstdint>

namespace quellor::isp {

// Of a family's programming procedure; any other value is success.
inline constexpr std::int32_t kWrongChip = -1;
inline constexpr std::int32_t kReadBackDiffers = -2;
inline constexpr std::int32_t kNoProgrammingMode = -3;
// Our own: the user declined to write a placeholder image into a real chip
// (nothing was written).
inline constexpr std::int32_t kProgrammingCancelled = -5;

// Of the cable check.
inline constexpr std::int32_t kCablePresent = 0;
inline constexpr std::int32_t kCableSenseHigh = -1;  // a sense line is high while the drive lines are low
inline constexpr std::int32_t kCableSenseLow = -2;   // a sense line is low while the drive lines are high
inline constexpr std::int32_t kPortNotOpen = -10;

// Of RunProgramming and devProgramming.
inline constexpr std::int32_t kRunSucceeded = 1;
inline constexpr std::int32_t kRunFailed = -1;

}  // namespace quellor::isp
