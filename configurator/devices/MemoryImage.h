#pragma once
// The bytes of one device model's microcontroller as Quellor writes them: the
// ROM image (program memory, byte-addressed; an AVR program word w is bytes
// 2w, low, and 2w+1, high) and, where the chip has one, the EEP image.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quellor {

enum class ChipKind { AT89S53, AT90LS4433, ATmega8, ATmega161, ATtiny26 };

enum class ImagePart { Rom, Eep };

struct MemoryImage {
  std::vector<std::uint8_t> rom;
  std::vector<std::uint8_t> eep;  // empty where the chip has no EEPROM

  MemoryImage(std::size_t romSize, std::size_t eepSize) : rom(romSize, 0x00), eep(eepSize, 0x00) {}

  std::vector<std::uint8_t>& part(ImagePart p) { return p == ImagePart::Rom ? rom : eep; }
  const std::vector<std::uint8_t>& part(ImagePart p) const { return p == ImagePart::Rom ? rom : eep; }
};

}  // namespace quellor
