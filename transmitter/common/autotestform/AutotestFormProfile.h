#pragma once
// What a panel autotest form is made of, as data: how many panels the
// transmitter serves, the ranges of its spin edits, the values of a fresh
// form, the settings keys and the flag byte of "SMS". The program's row
// carries its profile; the window builds its controls from it and the
// headless model (restore, save, checks, image) reads it too.
#include <cstdint>

namespace tx {

struct AutotestRange {
  int minimum;
  int maximum;
  constexpr int clamp(int value) const { return value < minimum ? minimum : value > maximum ? maximum : value; }
  constexpr bool contains(int value) const { return value >= minimum && value <= maximum; }
};

struct AutotestFormLimits {
  AutotestRange startCode{1, 7};
  AutotestRange objectNumber{1001, 32000};  // the transmitter's own number and every panel's
  AutotestRange autotestHours{0, 255};
  AutotestRange autotestMinutes{0, 59};
};

struct AutotestFormDefaults {
  int autotestHours = 4;
  int autotestMinutes = 0;
};

struct AutotestFormProfile {
  int panels = 31;  // served panels, each with a box and an object number
  AutotestFormLimits limits;
  AutotestFormDefaults defaults;
  const char* panelKeyPrefix = "Obj";  // "Obj" + k: panel k's object number, absent when not served
  std::uint8_t smsFlag = 0x40;         // the block's third byte when "SMS" is checked

  // The block after P: hours, minutes, the SMS byte, the start-code byte,
  // the own number and one number per panel, two bytes each.
  constexpr int blockLength() const { return 6 + 2 * panels; }
};

}  // namespace tx
