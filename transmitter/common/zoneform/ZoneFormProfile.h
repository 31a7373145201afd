#pragma once
// What a zone-input form is made of, as data: the ranges and steps of its
// spin edits, how many zones it has, its zone 1 delay rule, which of the
// "Двухчастотный" and "Работа с GSM-дублером" boxes it has and which zone
// each takes, the keyboard code, and its settings rows. The window builds its
// controls from this, and the headless restore and checks read it too, so
// both always agree.
#include "image/ZoneParameters.h"
#include "zoneform/ZoneOneDelay.h"

#include <vector>

namespace tx {

struct SettingField;
struct TxProgramInfo;
struct ZoneVariant;

struct SpinRange {
  int minimum;
  int maximum;
  int step;
  int clamp(int value) const { return value < minimum ? minimum : value > maximum ? maximum : value; }
};

struct ZoneFormLimits {
  SpinRange startCode{1, 7, 1};
  SpinRange objectNumber{1001, 32000, 1};
  SpinRange autotestHours{0, 255, 1};
  SpinRange autotestMinutes{0, 59, 1};
  SpinRange debounceMs{0, 5000, 50};
  SpinRange repeatCount{1, 10, 1};
  SpinRange sirenSeconds{2, 510, 2};
  SpinRange armDelay{0, 500, 2};
  SpinRange disarmDelay{0, 500, 2};
};

struct ZoneFormProfile {
  const TxProgramInfo* program;
  const ZoneVariant* variant;
  int zones;
  ZoneFormLimits limits;
  ZoneOneDelayRule delayRule;
  bool twoFrequencyBox;
  bool doublerBox;
  int twoFrequencyZone;  // the zone "Двухчастотный" takes
  int doublerZone;       // the zone "Работа с GSM-дублером" takes
  bool keyboardCode;
  const char16_t* modelLabel;  // the fixed label beside the buttons ("Mono")
  const std::vector<SettingField>* settings;
  ZoneParameters (*defaults)();
};

const ZoneFormProfile& rvkExFormProfile();

// Values as the controls hold them: spin edits keep their ranges, an event
// index outside the list becomes 0 ("[не используется]").
void clampToForm(ZoneParameters& p, const ZoneFormProfile& profile);

// "Двухчастотный" / "Работа с GSM-дублером" checked: the zone's two events go.
void clearZoneEvents(ZoneParameters& p, int zone);

}  // namespace tx
