#include "PanelChecks.h"

#include "PanelFormProfile.h"
#include "PanelParameters.h"

namespace tx {

std::optional<QString> panelWriteCheck(const PanelParameters& p, const PanelFormProfile& profile) {
  if (p.autotestHours == 0 && p.autotestMinutes == 0)
    return QStringLiteral("Установите ненулевой период тестового сигнала");
  // Two panels under one number would merge their events at the station.
  // Only the 32 panel objects are checked, in the order (1, 2), (1, 3), …
  // (31, 32); an unchecked one does not count.
  if (profile.objects.distinctNumbers) {
    const int n = profile.partitions();
    for (int i = 1; i <= n; ++i)
      for (int j = i + 1; j <= n; ++j)
        if (p.partitionInUse(i) != 0 && p.partitionInUse(i) == p.partitionInUse(j))
          return QStringLiteral("Одинаковые номера ПКП [%1] и [%2]").arg(i).arg(j);
  }
  return std::nullopt;
}

}  // namespace tx
