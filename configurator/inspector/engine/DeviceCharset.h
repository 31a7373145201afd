#pragma once
// The character set of the display character generator of the network
// controllers. Windows-1251 text is converted character by character through
// one table: printable ASCII keeps its code (except ' @ \ ^ ` ~), the
// Cyrillic letters have codes of their own, some of them shared with the
// Latin letters of the same shape. Display texts are fixed-length fields:
// the codes, spaces up to the field's length and a closing 0 byte.
#include "SetResult.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quellor::charset {

// The device code of a character; nothing for a character the display lacks.
std::optional<std::uint8_t> deviceCode(char32_t c);

// The character a device code shows: Cyrillic letters whose codes are shared
// with Latin ones come back Latin, 0xC8 and 0xC9 show a double quote, and
// every code without a character (0x00 and 0x20 included) shows a space.
char32_t shownCharacter(std::uint8_t code);

// The refusal of a text whose character at position (1-based) has no code.
QString badCharacter(int position);

// The refusal of a text longer than its field.
QString tooLong(int length);

// A field of length characters: the text's codes, spaces after them and the
// 0 byte, length + 1 bytes in all. A character without a code or a text
// longer than the field is refused (result) and nothing is returned.
std::optional<std::vector<std::uint8_t>> encodeField(const QString& text, int length, SetResult& result);

// The text of a field of length codes (the 0 byte after it is not read),
// without the spaces that fill its end.
QString decodeField(const std::uint8_t* codes, int length);

}  // namespace quellor::charset
