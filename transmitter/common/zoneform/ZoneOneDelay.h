#pragma once
// The rules that tie zone 1 to the arming delay on the zone-input forms.
// Zone 1 is the delayed entry zone whenever the arming or the disarming
// delay is not 0: its alarm is then the delayed-alarm entry on the edge that
// breaks the loop (opening for a normally closed zone, closing otherwise),
// the other edge carries no event, and the sirens follow the program's
// policy. The form runs these from its handlers; "Восст." and the --image
// command run them the same way through restoreZoneForm().
#include "ZoneParameters.h"

namespace tx {

enum class ZoneOneSirens {
  HideAndClear,    // both siren boxes hidden and unchecked
  CheckAlarmEdge,  // boxes stay visible; the alarm edge's siren on, the other off
};

struct ZoneOneDelayRule {
  int delayedEntry = 218;  // "ТРЕВ. С ЗАДЕРЖКОЙ."
  ZoneOneSirens sirens = ZoneOneSirens::HideAndClear;
};

bool zoneOneDelayed(const ZoneParameters& p);

// `ArmDlyChange` (a delay changed, or `NC1` was clicked). Returns whether
// zone 1's two siren boxes are shown afterwards.
bool applyDelayChange(ZoneParameters& p, const ZoneOneDelayRule& rule);

enum class ZoneEdge { Closing, Opening };

struct ZoneOneListResult {
  bool applied = false;  // the rule set the lists (and NC1)
  bool warn = false;     // show "Зона с задержкой!" first
};

// `Cmb1Change` (closing list of zone 1) and `Cmb2Change` (opening list): with
// a delay set and an event chosen, the event goes back to the delayed-alarm
// entry on that edge, the other edge is cleared and NC1 follows the edge.
ZoneOneListResult applyZoneOneListChange(ZoneParameters& p, ZoneEdge edge, int newIndex,
                                         const ZoneOneDelayRule& rule);

inline const QString& delayedZoneWarning() {
  static const QString text = QStringLiteral("Зона с задержкой!");
  return text;
}

}  // namespace tx
