#include "ZoneChecks.h"

#include "ZoneParameters.h"
#include "ZoneOneDelay.h"

namespace tx {

std::optional<QString> zoneWriteCheck(const ZoneParameters& p, int zones) {
  if (p.autotestHours == 0 && p.autotestMinutes == 0)
    return QStringLiteral("Установите ненулевой период тестового сигнала");
  if (!p.keyContact && p.keys.isEmpty()) return QStringLiteral("Не введены ключи постановки-снятия");
  if (zoneOneDelayed(p)) {
    if (p.closing(1).event != 0 && p.opening(1).event != 0)
      return QStringLiteral("Ошибка: восстановление зоны с задержкой");
    // Arming and disarming need at least one zone besides zone 1 that is not
    // a 24-hour zone.
    bool allDayEverywhere = true;
    for (int k = 2; k <= zones; ++k) allDayEverywhere = allDayEverywhere && p.allDayZone(k);
    if (allDayEverywhere) return QStringLiteral("Ошибка: нет зон с постановкой/снятием");
  }
  return std::nullopt;
}

}  // namespace tx
