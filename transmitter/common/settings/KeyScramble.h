#pragma once
// Key-list entries are kept in the settings file lightly scrambled, so that a
// key's serial number cannot be read off the file at a glance. The first and
// the last byte stay as they are; the six bytes between them are XORed with
// draws of a linear congruential generator seeded from the first byte, so the
// same routine turns a stored entry back into the displayed text.
#include <QString>

#include <cstdint>

namespace tx {

// The same pair in all twelve programs; files written with another pair
// cannot be read back.
inline constexpr std::uint16_t kKeyScrambleConstant = 0x5A17;
inline constexpr std::uint32_t kKeyScrambleRange = 65521;  // R: the largest prime below 2^16

// seed <- seed * 134775813 + 1 (mod 2^32); a draw in 0..range-1 is the upper
// 32 bits of the 64-bit product seed * range, taken after the step.
class KeyScrambleGenerator {
 public:
  explicit KeyScrambleGenerator(std::uint32_t seed) : seed_(seed) {}
  std::uint32_t next(std::uint32_t range);

 private:
  std::uint32_t seed_;
};

// Scrambles a displayed key text, or unscrambles a stored one (the routine is
// its own inverse). A text that is not 16 uppercase hexadecimal digits is
// returned unchanged: the image builder refuses it later as a bad key.
QString scrambleKeyText(const QString& text);

}  // namespace tx
