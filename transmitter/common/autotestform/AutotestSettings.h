#pragma once
// The section "Tx" + own object number of a panel autotest program:
// "Obj" + k for each served panel (the key is deleted when panel k is not
// served), "TimeTestHour", "TimeTestMin" and "SMS".
#include <vector>

namespace tx {

class TSimpleIniFile;
struct AutotestFormProfile;
struct AutotestParameters;

// One object's saved values as read, before anything is put into a form.
struct AutotestSection {
  std::vector<int> panelNumbers;  // panel k at k - 1; 0: not served
  int autotestHours = 0;
  int autotestMinutes = 0;
  bool sms = false;
};

// Writes the panels in order, then the period and "SMS". The caller saves the file.
void saveAutotestSettings(TSimpleIniFile& ini, const AutotestFormProfile& profile, const AutotestParameters& values);

// Reads the section of objectNumber with the restore defaults (a missing
// "Obj" key: not served). Throws SettingsError, naming the key and the
// section, for a value that is not a number and for a panel number that is
// neither 0 nor an object number: a transmitter reporting for an object
// nobody chose must not be built from a damaged file.
AutotestSection readAutotestSettings(const TSimpleIniFile& ini, const AutotestFormProfile& profile, int objectNumber);

}  // namespace tx
