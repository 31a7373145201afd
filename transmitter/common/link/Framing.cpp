#include "Framing.h"

namespace tx {

Frame frameCommand(std::uint8_t code, std::uint8_t data) {
  if (isSingleByteCode(code)) return {{code, 0}, 1};
  if (data & 0x80) return {{static_cast<std::uint8_t>(code | 0x01), static_cast<std::uint8_t>(data & 0x7F)}, 2};
  return {{code, data}, 2};
}

std::optional<Unframed> unframePair(std::uint8_t first, std::uint8_t second) {
  if (!(first & 0x80) || isSingleByteCode(first) || (second & 0x80)) return std::nullopt;
  if (first & 0x01) return Unframed{static_cast<std::uint8_t>(first & 0xFE), static_cast<std::uint8_t>(second | 0x80)};
  return Unframed{first, second};
}

}  // namespace tx
