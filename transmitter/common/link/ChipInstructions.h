#pragma once
// Serial programming instructions of the AT89LP4052 as the page-mode
// programs send them, each opened by 0xAA.
#include <array>
#include <cstdint>

namespace tx::chip {

inline constexpr std::uint8_t kPrefix = 0xAA;
inline constexpr std::array<std::uint8_t, 3> kEnable{0xAA, 0xAC, 0x53};
inline constexpr std::uint8_t kErase = 0x8A;
inline constexpr std::uint8_t kWritePage = 0x50;
inline constexpr std::uint8_t kReadPage = 0x30;

inline constexpr int kPageSize = 32;
inline constexpr int kPageCount = 128;

inline constexpr std::uint8_t pageAddressHigh(int page) { return static_cast<std::uint8_t>(page >> 3); }
inline constexpr std::uint8_t pageAddressLow(int page) { return static_cast<std::uint8_t>((page * kPageSize) & 0xFF); }

}  // namespace tx::chip
