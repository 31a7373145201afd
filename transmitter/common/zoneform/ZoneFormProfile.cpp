#include "zoneform/ZoneFormProfile.h"

#include "events/TxEventList.h"
#include "image/ZoneVariants.h"
#include "settings/ZoneSettings.h"
#include "variants/TxProgramTable.h"

namespace tx {

const ZoneFormProfile& rvkExFormProfile() {
  static const ZoneFormProfile profile{
      findTxProgram("txrvkex"),
      findZoneVariant("txrvkex"),
      16,
      ZoneFormLimits{},
      ZoneOneDelayRule{218, ZoneOneSirens::HideAndClear},
      true,
      true,
      7,
      3,
      true,
      u"Mono",
      &rvkExSettingFields(),
      &rvkExFormDefaults,
  };
  return profile;
}

void clampToForm(ZoneParameters& p, const ZoneFormProfile& profile) {
  const ZoneFormLimits& l = profile.limits;
  p.startCode = l.startCode.clamp(p.startCode);
  p.objectNumber = l.objectNumber.clamp(p.objectNumber);
  p.autotestHours = l.autotestHours.clamp(p.autotestHours);
  p.autotestMinutes = l.autotestMinutes.clamp(p.autotestMinutes);
  p.debounceMs = l.debounceMs.clamp(p.debounceMs);
  p.repeatCount = l.repeatCount.clamp(p.repeatCount);
  p.sirenSeconds = l.sirenSeconds.clamp(p.sirenSeconds);
  p.armDelay = l.armDelay.clamp(p.armDelay);
  p.disarmDelay = l.disarmDelay.clamp(p.disarmDelay);
  for (ZoneSlot& slot : p.slots)
    if (slot.event < 0 || slot.event >= TxEventList::kSize) slot.event = 0;
}

void clearZoneEvents(ZoneParameters& p, int zone) {
  p.closing(zone).event = 0;
  p.opening(zone).event = 0;
}

}  // namespace tx
