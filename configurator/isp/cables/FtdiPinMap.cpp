/*
 * Turns text such as "sck=0, mosi=1, miso=2, reset=3" into an FtdiPinMap and back. Parsing fails
 * as a whole on any malformed, unknown, repeated or out-of-range entry, and never falls back to
 * defaults.
 */
#include "FtdiPinMap.h"

#include <QStringList>

#include <array>

namespace quellor::isp {

std::optional<FtdiPinMap> parseFtdiPinMap(const QString& text) {
  static const std::array<QString, 4> names{QStringLiteral("sck"), QStringLiteral("mosi"), QStringLiteral("miso"),
                                            QStringLiteral("reset")};
  // -1 marks a line not yet named, so a second entry for the same line is refused below.
  std::array<int, 4> pins{-1, -1, -1, -1};
  const QStringList parts = text.split(u',');
  if (parts.size() != 4) return std::nullopt;
  for (const QString& part : parts) {
    const QStringList pair = part.trimmed().split(u'=');
    if (pair.size() != 2) return std::nullopt;
    bool ok = false;
    const int pin = pair[1].trimmed().toInt(&ok);
    if (!ok || pin < 0 || pin > 7) return std::nullopt;
    bool named = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Names match case-insensitively after trimming, so " Reset = 3" counts as reset.
      if (pair[0].trimmed().compare(names[i], Qt::CaseInsensitive) != 0) continue;
      if (pins[i] >= 0) return std::nullopt;
      pins[i] = pin;
      named = true;
    }
    if (!named) return std::nullopt;
  }
  // Naming each line once still allows two lines on one pin, as in sck=0,mosi=0; this pairwise
  // check refuses that.
  for (std::size_t i = 0; i < pins.size(); ++i)
    for (std::size_t j = i + 1; j < pins.size(); ++j)
      if (pins[i] == pins[j]) return std::nullopt;
  return FtdiPinMap{static_cast<std::uint8_t>(pins[0]), static_cast<std::uint8_t>(pins[1]),
                    static_cast<std::uint8_t>(pins[2]), static_cast<std::uint8_t>(pins[3])};
}

QString formatFtdiPinMap(const FtdiPinMap& map) {
  return QStringLiteral("sck=%1,mosi=%2,miso=%3,reset=%4").arg(map.sck).arg(map.mosi).arg(map.miso).arg(map.reset);
}

}  // namespace quellor::isp
