#pragma once
// Byte framing between the program and the programmer box. A command byte
// always has bit 7 set and a data byte never has: bit 7 of the data travels
// as bit 0 of the (even) command byte. Codes 0xF0..0xFF go alone. Replies
// follow the same rule. Chip data is sent bit-reversed.
#include <cstdint>
#include <optional>

namespace tx {

// Bit i becomes bit 7-i.
constexpr std::uint8_t BitReverse(std::uint8_t b) {
  b = static_cast<std::uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<std::uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  b = static_cast<std::uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
  return b;
}

constexpr bool isSingleByteCode(std::uint8_t code) { return (code & 0xF0) == 0xF0; }

struct Frame {
  std::uint8_t bytes[2];
  int size;
};

// code with its data byte (ignored for a single-byte code) as it goes on the wire.
Frame frameCommand(std::uint8_t code, std::uint8_t data);

// The two bytes of a two-byte reply back to (reply byte, data before bit
// reversal); nothing when the framing is broken.
struct Unframed {
  std::uint8_t code;
  std::uint8_t data;
};
std::optional<Unframed> unframePair(std::uint8_t first, std::uint8_t second);

}  // namespace tx
