#pragma once
// Bit and BCD helpers of the parameter builders. Bit numbers count from 0
// (least significant); a bit number outside 0..7 names no bit of a byte, so
// it reads as clear and leaves the byte unchanged.
#include <cstdint>
#include <optional>

namespace quellor {

constexpr bool BitIsSet(std::uint8_t byte, int n) { return n >= 0 && n < 8 && ((byte >> n) & 1u) != 0; }

constexpr std::uint8_t SetBit(std::uint8_t byte, int n) {
  return n >= 0 && n < 8 ? static_cast<std::uint8_t>(byte | (1u << n)) : byte;
}

constexpr std::uint8_t ClearBit(std::uint8_t byte, int n) {
  return n >= 0 && n < 8 ? static_cast<std::uint8_t>(byte & ~(1u << n)) : byte;
}

// The four hexadecimal digits of a 16-bit word read as a decimal number
// (0x0815 gives 815). A word with a digit above 9 is no decimal number.
constexpr std::optional<int> BcdToBin(std::uint16_t word) {
  int number = 0;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const int digit = (word >> shift) & 0xF;
    if (digit > 9) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

// A decimal number 0 to 9999 written as four BCD digits of a 16-bit word
// (815 gives 0x0815); other numbers have no such word.
constexpr std::optional<std::uint16_t> BinToBcd(int number) {
  if (number < 0 || number > 9999) return std::nullopt;
  unsigned word = 0;
  for (int shift = 0; shift < 16; shift += 4) {
    word |= static_cast<unsigned>(number % 10) << shift;
    number /= 10;
  }
  return static_cast<std::uint16_t>(word);
}

}  // namespace quellor
