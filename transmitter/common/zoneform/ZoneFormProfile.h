#pragma once
// What a zone-input form is made of, as data: the block layout and flag
// bits, the ranges and steps of its spin edits, its design defaults, its zone
// 1 delay rule, which of the boxes "Двухчастотный", "Работа с GSM-дублером"
// and "SMS" it has (and which zone each takes), the settings key of the
// two-frequency box, the controls the user cannot change, the model label,
// the names of the siren boxes and an optional start-up hook. A program's
// row carries its profile; the window builds its controls from it and the
// headless model (restore, save, checks, image) reads it too, so both always
// agree.
#include "ZoneParameters.h"
#include "ZoneVariants.h"
#include "ZoneOneDelay.h"

#include <array>
#include <span>

namespace tx {

class ZoneProgramModel;

struct SpinRange {
  int minimum;
  int maximum;
  int step;
  constexpr int clamp(int value) const { return value < minimum ? minimum : value > maximum ? maximum : value; }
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

// The values a fresh form shows (every closing event none, every zone
// normally closed, zones 5 on 24-hour).
struct ZoneFormDefaults {
  int debounceMs = 500;
  int armDelay = 0;
  int disarmDelay = 0;
  std::array<int, 16> openingEvents{};  // event list index of zone k's opening at k-1
  bool openingSirensFromZoneTwo = false;  // the opening siren boxes of zones 2..Z start checked
};

// The siren boxes by the form's names, closing then opening, zone by zone;
// a form with Z zones uses the first 2Z.
using SirenControlNames = std::array<const char*, 32>;

struct ZoneFormProfile {
  ZoneVariant variant;
  ZoneFormLimits limits{};  // a row names only the ranges that differ
  ZoneFormDefaults defaults;
  ZoneOneDelayRule delayRule;
  int twoFrequencyZone = 0;  // the zone "Двухчастотный" takes; 0: no such box
  const char* twoFrequencyKey = "TwoFrequency";  // its settings key
  int doublerZone = 0;       // the zone "Работа с GSM-дублером" takes; 0: no such box
  bool smsBox = false;       // "SMS": checking it sets the autotest period to 255 h 59 min
  bool disarmDelayLocked = false;    // the disarming delay is shown but cannot be changed
  bool zoneOneSirensLocked = false;  // zone 1's siren boxes are shown but cannot be changed
  const char16_t* modelLabel = u"Mono";  // the fixed label beside the buttons
  const SirenControlNames* sirenNames = nullptr;
  // Runs once at start-up, after "Common" was read and before the port opens.
  void (*atStartUp)(ZoneProgramModel&) = nullptr;

  constexpr int zones() const { return variant.zones; }
};

// The values of a fresh form of this profile.
ZoneParameters zoneFormDefaults(const ZoneFormProfile& profile);

// Values as the controls hold them: spin edits keep their ranges, an event
// index outside the list becomes 0 ("[не используется]").
void clampToForm(ZoneParameters& p, const ZoneFormProfile& profile);

// The block of a program in the table; nullptr when it has no zone-input form.
const ZoneVariant* findZoneVariant(const char* programId);

// "Двухчастотный" / "Работа с GSM-дублером" checked: the zone's two events go.
void clearZoneEvents(ZoneParameters& p, int zone);

}  // namespace tx
