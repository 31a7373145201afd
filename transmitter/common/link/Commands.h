#pragma once
// Command codes of the programmer box, as the programs use them.
#include <cstdint>

namespace tx::cmd {

inline constexpr std::uint8_t SetOutputs = 0xC0;
inline constexpr std::uint8_t LoadByte = 0xC2;
inline constexpr std::uint8_t SetMode = 0xC4;
inline constexpr std::uint8_t SetControl = 0xC6;
inline constexpr std::uint8_t ProgramByte = 0xD0;
inline constexpr std::uint8_t ShiftOut = 0xF1;
inline constexpr std::uint8_t QueryChip = 0xF3;
inline constexpr std::uint8_t ShiftIn = 0xF5;
inline constexpr std::uint8_t StartKeyReading = 0xF8;

// The reply byte of QueryChip when a chip answers.
inline constexpr std::uint8_t ChipPresent = 0xC0;

}  // namespace tx::cmd
