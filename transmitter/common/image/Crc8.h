#pragma once
// The Dallas/Maxim 1-Wire CRC-8 (x^8 + x^5 + x^4 + 1, least significant bit
// first, start value 0), table driven: crc = table[crc ^ byte].
#include <cstddef>
#include <cstdint>

namespace tx {

std::uint8_t crc8Step(std::uint8_t crc, std::uint8_t byte);
std::uint8_t crc8(const std::uint8_t* data, std::size_t size);

}  // namespace tx
