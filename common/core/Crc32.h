#pragma once
// CRC-32 as zip, PNG and the usual command-line tools compute it
// (polynomial 0xEDB88320 reflected, initial and final value 0xFFFFFFFF), so a
// logged image checksum can be compared with `crc32 FILE` or `rhash`.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace suite {

std::uint32_t crc32(const QByteArray& bytes);

// Eight upper-case hexadecimal digits ("CBF43926").
QString crc32Text(std::uint32_t crc);

}  // namespace suite
