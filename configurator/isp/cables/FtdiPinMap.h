#pragma once
// Which data pins (D0..D7) of an FT232R/FT232H in bit-bang mode carry the
// four programming lines. The default, SCK D0, MOSI D1, MISO D2, RESET D3,
// is TXD, RXD, RTS and CTS on an FT232R board and ADBUS0..3 on an FT232H.
#include <QString>

#include <cstdint>
#include <optional>

namespace quellor::isp {

struct FtdiPinMap {
  std::uint8_t sck = 0;
  std::uint8_t mosi = 1;
  std::uint8_t miso = 2;
  std::uint8_t reset = 3;

  std::uint8_t outputMask() const {
    return static_cast<std::uint8_t>((1u << sck) | (1u << mosi) | (1u << reset));
  }
  bool operator==(const FtdiPinMap&) const = default;
};

// "sck=0,mosi=1,miso=2,reset=3" (any order, every line once, pins 0..7, no
// pin twice); nullopt for anything else.
std::optional<FtdiPinMap> parseFtdiPinMap(const QString& text);
QString formatFtdiPinMap(const FtdiPinMap& map);

}  // namespace quellor::isp
