#pragma once
// The per-transmitter section "Tx" + own object number of a panel-interface
// program: one row per key, in the order the program writes them, with its
// type, its default on restore and the form value it holds. The rows follow
// the form's profile: its zones, its partitions (with or without boxes) and
// the boxes it has.
#include <QString>

#include <functional>
#include <vector>

namespace tx {

class TSimpleIniFile;
struct PanelFormProfile;
struct PanelParameters;

struct PanelSettingField {
  QString key;
  bool byte;           // WriteByte/ReadByte, else Integer
  int restoreDefault;  // -1: the current own object number
  bool objectNumber;   // an object number: 1001 to 32000 or the file is refused
  std::function<int(const PanelParameters&)> get;
  std::function<void(PanelParameters&, int)> set;
};

// "Obj" + z, "TimeTestHour", "TimeTestMin", "BellTime", then "SMS",
// "IgnoreRepeat", the mode buttons, the power and zone-restore boxes,
// "Doubler" and "TwoFreq" (code layout), the partitions, "Command1",
// "Doubler" (record layout) and "Event" + s, as far as the form has them.
std::vector<PanelSettingField> panelSettingFields(const PanelFormProfile& profile);

// Writes every row into the section of params.objectNumber. The caller saves the file.
void savePanelSettings(TSimpleIniFile& ini, const std::vector<PanelSettingField>& fields,
                       const PanelParameters& params);
// Every row's value in the object's section, or its restore default, in the
// rows' order. Throws SettingsError for a number that is not a number and
// for an object number outside 1001 to 32000 (naming its key): such a
// number would otherwise reach the transmitter as another object's.
std::vector<int> readPanelSettings(const TSimpleIniFile& ini, const std::vector<PanelSettingField>& fields,
                                   int objectNumber);

}  // namespace tx
