#pragma once
// What each zone-input programmer must show and do where the programs
// differ, written out by hand, one row per program: the window tests check
// every program against its own row, so a wrong entry in the program table
// shows up as a failing case of that program.
#include <array>
#include <vector>

namespace txtest {

struct SpinFacts {
  int minimum, maximum, step, value;
};

struct ZoneProgramFacts {
  const char* id;
  const char16_t* readyCaption;
  const char16_t* readyCaptionMinVody;
  const char* settingsFile;
  const char* templateFile;
  int templateSize;
  int parameterOffset;  // P
  const char* imageFilePrefix;
  bool pageMode;
  int gaugeMaximum;
  int zones;
  int delayedEntry;              // the zone 1 alarm under a delay
  bool sirensStayUnderADelay;    // false: hidden and cleared; true: the alarm edge's siren on
  bool keyboardCode;
  int twoFrequencyZone;          // 0: no "Двухчастотный"
  int doublerZone;               // 0: no "Работа с GSM-дублером"
  bool smsBox;
  const char* twoFrequencyKey;   // its settings key, nullptr without the box
  SpinFacts debounce;
  SpinFacts armDelay;
  SpinFacts disarmDelay;
  bool disarmDelayEnabled;
  bool zoneOneSirensEnabled;
  std::array<int, 16> openings;  // design values of the opening lists, zone k at k-1
  bool openingSirensChecked;     // zones 2..Z start with the opening siren on
  bool zoneOneDelayedAtStart;    // start-up runs the zone 1 delay rule
  const char16_t* modelLabel;
  bool closedMaskInverted;       // a normally closed zone clears its bit
  // Bits of the flag byte (offset 3), -1 where the program has none.
  int ignoreRepeatBit, twoFrequencyBit, minVodyBit, doublerBit, smsBit;
};

const std::vector<ZoneProgramFacts>& zoneProgramFacts();
// nullptr for a program without a row here.
const ZoneProgramFacts* findZoneProgramFacts(const char* id);

}  // namespace txtest
