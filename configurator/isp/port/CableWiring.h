#pragma once
// How the in-system programming cable uses the connector pins.
#include <cstdint>

namespace quellor::isp::cable {

inline constexpr std::uint8_t kDriveA = 2;   // looped back to kSenseA
inline constexpr std::uint8_t kDriveB = 3;   // looped back to kSenseB
inline constexpr std::uint8_t kSck = 6;
inline constexpr std::uint8_t kMosi = 7;
inline constexpr std::uint8_t kReset = 9;
inline constexpr std::uint8_t kMiso = 10;
inline constexpr std::uint8_t kSenseA = 11;
inline constexpr std::uint8_t kSenseB = 12;

inline constexpr std::uint8_t kFirstDataPin = 2;
inline constexpr std::uint8_t kLastDataPin = 9;

}  // namespace quellor::isp::cable
