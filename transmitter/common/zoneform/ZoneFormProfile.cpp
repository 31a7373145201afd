#include "ZoneFormProfile.h"

#include "TxEventList.h"
#include "TxProgramTable.h"

namespace tx {

const ZoneVariant* findZoneVariant(const char* programId) {
  const TxProgramInfo* program = findTxProgram(programId);
  return program && program->zoneForm() ? &program->zoneForm()->variant : nullptr;
}

ZoneParameters zoneFormDefaults(const ZoneFormProfile& profile) {
  const ZoneFormDefaults& d = profile.defaults;
  ZoneParameters p;
  p.normallyClosed.fill(true);
  for (int k = 5; k <= 16; ++k) p.allDayZone(k) = true;
  for (int k = 1; k <= 16; ++k) p.opening(k).event = d.openingEvents[static_cast<std::size_t>(k - 1)];
  if (d.openingSirensFromZoneTwo)
    for (int k = 2; k <= profile.zones(); ++k) p.opening(k).siren = true;
  p.debounceMs = d.debounceMs;
  p.armDelay = d.armDelay;
  p.disarmDelay = d.disarmDelay;
  return p;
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
