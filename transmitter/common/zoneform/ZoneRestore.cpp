/*
 * Replays a saved section onto a values struct one row at a time, as the form's controls would.
 * Before each row is applied, a copy is taken. After the value is set, it is clamped to the
 * profile and the handler for that change runs.
 */
#include "zoneform/ZoneRestore.h"

#include "settings/ZoneSettings.h"
#include "zoneform/ZoneFormProfile.h"

namespace tx {

void runZoneHandlers(const ZoneParameters& before, ZoneParameters& after, const ZoneFormProfile& profile) {
  // Only the first matching change applies. A checkbox clears its zone only on an off-to-on
  // change.
  if (before.normallyClosedZone(1) != after.normallyClosedZone(1) || before.armDelay != after.armDelay ||
      before.disarmDelay != after.disarmDelay) {
    applyDelayChange(after, profile.delayRule);
  } else if (profile.twoFrequencyBox && after.twoFrequency && !before.twoFrequency) {
    clearZoneEvents(after, profile.twoFrequencyZone);
  } else if (profile.doublerBox && after.doubler && !before.doubler) {
    clearZoneEvents(after, profile.doublerZone);
  }
}

void restoreZoneForm(const TSimpleIniFile& ini, const ZoneFormProfile& profile, ZoneParameters& p) {
  const QString section = transmitterSection(p.objectNumber);
  for (const SettingField& field : *profile.settings) {
    // The copy is taken per row, so each comparison sees only that row's change.
    const ZoneParameters before = p;
    field.set(p, readZoneSetting(ini, section, field));
    clampToForm(p, profile);
    runZoneHandlers(before, p, profile);
  }
  p.keys = readZoneKeys(ini, section);
}

}  // namespace tx
