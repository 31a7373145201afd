#include "IntelHex.h"

#include <QList>

namespace quellor {

namespace {

QByteArray record(std::uint8_t type, std::uint16_t address, const std::uint8_t* data, std::size_t count) {
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(address >> 8),
                                     static_cast<std::uint8_t>(address & 0xFF), type};
  bytes.insert(bytes.end(), data, data + count);
  std::uint8_t sum = 0;
  for (const std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  bytes.push_back(static_cast<std::uint8_t>(0x100 - sum));
  QByteArray line = ":";
  for (const std::uint8_t b : bytes) line += QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
  return line + "\r\n";
}

}  // namespace

QByteArray toIntelHex(const std::vector<std::uint8_t>& image) {
  QByteArray text;
  std::uint32_t upper = 0;
  for (std::size_t at = 0; at < image.size(); at += 16) {
    const auto address = static_cast<std::uint32_t>(at);
    if ((address >> 16) != upper) {
      upper = address >> 16;
      const std::uint8_t ext[2] = {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)};
      text += record(0x04, 0, ext, 2);
    }
    const std::size_t count = std::min<std::size_t>(16, image.size() - at);
    text += record(0x00, static_cast<std::uint16_t>(address & 0xFFFF), image.data() + at, count);
  }
  text += record(0x01, 0, nullptr, 0);
  return text;
}

std::optional<std::vector<std::uint8_t>> fromIntelHex(const QByteArray& text) {
  std::vector<std::uint8_t> image;
  std::uint32_t base = 0;
  bool ended = false;
  for (QByteArray line : text.split('\n')) {
    line = line.trimmed();
    if (line.isEmpty()) continue;
    if (ended || line[0] != ':' || line.size() < 11 || line.size() % 2 == 0) return std::nullopt;
    const QByteArray raw = QByteArray::fromHex(line.mid(1));
    if (raw.size() * 2 != line.size() - 1) return std::nullopt;
    const auto* b = reinterpret_cast<const std::uint8_t*>(raw.constData());
    const std::size_t count = b[0];
    if (raw.size() != static_cast<qsizetype>(count + 5)) return std::nullopt;
    std::uint8_t sum = 0;
    for (const char c : raw) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
    if (sum != 0) return std::nullopt;
    const std::uint32_t address = base + (static_cast<std::uint32_t>(b[1]) << 8 | b[2]);
    switch (b[3]) {
      case 0x00:
        if (image.size() < address + count) image.resize(address + count, 0xFF);
        std::copy_n(b + 4, count, image.begin() + address);
        break;
      case 0x01: ended = true; break;
      case 0x02: base = (static_cast<std::uint32_t>(b[4]) << 8 | b[5]) << 4; break;
      case 0x04: base = (static_cast<std::uint32_t>(b[4]) << 8 | b[5]) << 16; break;
      case 0x03:
      case 0x05: break;  // start addresses mean nothing to a memory image
      default: return std::nullopt;
    }
  }
  if (!ended) return std::nullopt;
  return image;
}

}  // namespace quellor
