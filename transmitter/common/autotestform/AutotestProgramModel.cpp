/*
 * Keeps an autotest form's values within the profile's limits and consistent with each other.
 * Every setter clamps through the profile's limits, and a new own object number renumbers all
 * panels from it. The constructor starts from the profile's minimum codes and default period,
 * sizes the panel list to the profile's panel count, then numbers the panels. Saving, restoring
 * and composing hand the profile and the values to the settings and image functions.
 */
#include "AutotestProgramModel.h"

#include "AutotestFormProfile.h"
#include "AutotestImage.h"
#include "AutotestSettings.h"
#include "TxProgramTable.h"

namespace tx {

AutotestProgramModel::AutotestProgramModel(const TxProgramInfo& program)
    : TxProgramModel(program), profile_(*program.autotestForm()) {
  values_.startCode = profile_.limits.startCode.minimum;
  values_.objectNumber = profile_.limits.objectNumber.minimum;
  values_.autotestHours = profile_.defaults.autotestHours;
  values_.autotestMinutes = profile_.defaults.autotestMinutes;
  // Sized once here; panel(k) relies on exactly profile_.panels entries.
  values_.panels.resize(static_cast<std::size_t>(profile_.panels));
  numberPanelsFromOwn();
}

// No "МинВоды" and no start-up rule.
void AutotestProgramModel::commonSettingsRead(const CommonSettings&) {}

std::optional<QString> AutotestProgramModel::writeCheck() const {
  // Only both zero is refused; 0 h 30 min or 2 h 0 min passes.
  if (values_.autotestHours == 0 && values_.autotestMinutes == 0)
    return QStringLiteral("Установите ненулевой период тестового сигнала");
  return std::nullopt;
}

void AutotestProgramModel::saveObject(TSimpleIniFile& ini) const { saveAutotestSettings(ini, profile_, values_); }

void AutotestProgramModel::restoreObject(const TSimpleIniFile& ini) {
  // The section read is chosen by the current own number. A throw here leaves the values
  // untouched, because nothing is assigned before this returns.
  const AutotestSection read = readAutotestSettings(ini, profile_, values_.objectNumber);
  // Renumbering first means a panel the file leaves unserved shows own + k - 1 instead of a stale
  // number.
  numberPanelsFromOwn();
  for (int k = 1; k <= profile_.panels; ++k) {
    const int number = read.panelNumbers.at(static_cast<std::size_t>(k - 1));
    setServed(k, number != 0);
    if (number != 0) setPanelObjectNumber(k, number);
  }
  setAutotestHours(read.autotestHours);
  setAutotestMinutes(read.autotestMinutes);
  setSms(read.sms);
}

ComposeResult AutotestProgramModel::compose(const TransmitterTemplate& tpl) const {
  return composeAutotestImage(tpl, profile_, values_);
}

int AutotestProgramModel::defaultPanelNumber(int panel) const {
  // Example: own number 1001 gives panel 3 the number 1003; a sum past the maximum is clamped to
  // the maximum.
  return profile_.limits.objectNumber.clamp(values_.objectNumber + panel - 1);
}

void AutotestProgramModel::numberPanelsFromOwn() {
  for (int k = 1; k <= profile_.panels; ++k) panel(k).objectNumber = defaultPanelNumber(k);
}

void AutotestProgramModel::setObjectNumber(int number) {
  number = profile_.limits.objectNumber.clamp(number);
  // Because of this return, a number that clamps to the current one keeps the panel numbers the
  // user typed.
  if (number == values_.objectNumber) return;  // the spin edit reports changes only
  values_.objectNumber = number;
  numberPanelsFromOwn();
}

void AutotestProgramModel::setStartCode(int code) { values_.startCode = profile_.limits.startCode.clamp(code); }

void AutotestProgramModel::setAutotestHours(int hours) {
  values_.autotestHours = profile_.limits.autotestHours.clamp(hours);
}

void AutotestProgramModel::setAutotestMinutes(int minutes) {
  values_.autotestMinutes = profile_.limits.autotestMinutes.clamp(minutes);
}

void AutotestProgramModel::setSms(bool on) { values_.sms = on; }

void AutotestProgramModel::setServed(int k, bool on) { panel(k).served = on; }

void AutotestProgramModel::setPanelObjectNumber(int k, int number) {
  panel(k).objectNumber = profile_.limits.objectNumber.clamp(number);
}

// Panels count from 1; at() throws std::out_of_range for k outside 1…panels.
ServedPanel& AutotestProgramModel::panel(int k) { return values_.panels.at(static_cast<std::size_t>(k - 1)); }

}  // namespace tx
