#include "ZoneOneDelay.h"

namespace tx {

bool zoneOneDelayed(const ZoneParameters& p) { return p.armDelay != 0 || p.disarmDelay != 0; }

bool applyDelayChange(ZoneParameters& p, const ZoneOneDelayRule& rule) {
  if (!zoneOneDelayed(p)) return true;
  const bool opensOnAlarm = p.normallyClosedZone(1);
  ZoneSlot& alarm = opensOnAlarm ? p.opening(1) : p.closing(1);
  ZoneSlot& other = opensOnAlarm ? p.closing(1) : p.opening(1);
  alarm.event = rule.delayedEntry;
  other.event = 0;
  if (rule.sirens == ZoneOneSirens::HideAndClear) {
    alarm.siren = false;
    other.siren = false;
    return false;
  }
  alarm.siren = true;
  other.siren = false;
  return true;
}

ZoneOneListResult applyZoneOneListChange(ZoneParameters& p, ZoneEdge edge, int newIndex,
                                         const ZoneOneDelayRule& rule) {
  ZoneOneListResult result;
  if (!zoneOneDelayed(p) || newIndex == 0) return result;
  result.applied = true;
  result.warn = newIndex != rule.delayedEntry;
  const bool opening = edge == ZoneEdge::Opening;
  (opening ? p.opening(1) : p.closing(1)).event = rule.delayedEntry;
  (opening ? p.closing(1) : p.opening(1)).event = 0;
  p.normallyClosedZone(1) = opening;
  return result;
}

}  // namespace tx
