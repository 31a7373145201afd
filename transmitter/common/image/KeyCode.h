#pragma once
// Touch-memory key texts as the key list shows them: 16 hexadecimal digits,
// the CRC byte first, then the six serial bytes from the last to the first,
// then the family code, which must be 01.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tx {

inline constexpr std::uint8_t kKeyFamily = 0x01;

// The seven key bytes in the order the key sends them (family code, serial
// lowest first), or nothing when the text is not 16 hexadecimal digits, the
// family code is not 01 or the CRC does not match.
std::optional<std::array<std::uint8_t, 7>> parseKeyText(const QString& text);

// The text of a key's eight ROM bytes as they arrive (family code first).
QString keyTextOfRom(const std::array<std::uint8_t, 8>& rom);

}  // namespace tx
