#pragma once
// The per-transmitter section "Tx" + object number of a zone-input program:
// one row per key, in the order a new section receives them, with its type,
// its default on restore and the form value it holds. The key list follows
// as "Key1".."Key16", scrambled. The rows follow the form's profile: its
// zone count, the key of its two-frequency box, and the boxes it has.
#include "TransmitterSection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tx {

class TSimpleIniFile;
struct ZoneFormProfile;
struct ZoneParameters;

enum class SettingType { Integer, Byte };

struct SettingField {
  QString key;
  SettingType type;
  int restoreDefault;
  std::function<int(const ZoneParameters&)> get;
  std::function<void(ZoneParameters&, int)> set;
};

// The rows of a zone-input form: "TimeTestHour" … "RedLed", "NC" + k,
// "H24_" + k, "Siren" + k, "Event" + k for its zones, the delays, the radio
// pairs, "SMS" (with the box), "IgnoreRepeat", the two-frequency key and
// "Doubler" (with their boxes).
std::vector<SettingField> zoneSettingFields(const ZoneFormProfile& profile);

// Writes every row, then replaces the key list. The caller saves the file.
void saveZoneSettings(TSimpleIniFile& ini, const std::vector<SettingField>& fields, const ZoneParameters& params);
// One row's value in the object's section, or its restore default.
// Throws SettingsError for a number that is not a number.
int readZoneSetting(const TSimpleIniFile& ini, const QString& section, const SettingField& field);
// The object's key list, unscrambled, in the order "Key1".."Key16" (empty entries skipped).
QStringList readZoneKeys(const TSimpleIniFile& ini, const QString& section);

// Reads every row with its default into params (section of params.objectNumber)
// and replaces the key list. Other values of params stay as they are.
void restoreZoneSettings(const TSimpleIniFile& ini, const std::vector<SettingField>& fields, ZoneParameters& params);

}  // namespace tx
