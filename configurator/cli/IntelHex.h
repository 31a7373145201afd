#pragma once
// Intel HEX, the text format most programmers read: data records of up to 16
// bytes, extended linear address records above 64 KiB, an end-of-file record.
#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace quellor {

QByteArray toIntelHex(const std::vector<std::uint8_t>& image);

// The bytes of an Intel HEX text from address 0; gaps are 0xFF. Nothing when
// a record is malformed or its checksum is wrong.
std::optional<std::vector<std::uint8_t>> fromIntelHex(const QByteArray& text);

}  // namespace quellor
