/*
 * Builds the per-object table of settings rows from a zone form's profile and uses it to save and
 * restore values in the settings file. Each row pairs a key and its integer or byte storage with a
 * getter and a setter on ZoneParameters. Save writes the rows and then replaces up to kMaxKeys
 * scrambled key entries. Restore reads each row with its default and then reads the keys back.
 */
#include "ZoneSettings.h"

#include "ZoneParameters.h"
#include "KeyScramble.h"
#include "TSimpleIniFile.h"
#include "ZoneFormProfile.h"

namespace tx {
namespace {

constexpr int kMaxKeys = 16;

// The member pointer lets one helper build the getter and setter for any int field.
SettingField integerField(const char* key, int restoreDefault, int ZoneParameters::*member) {
  return {QLatin1String(key), SettingType::Integer, restoreDefault,
          [member](const ZoneParameters& p) { return p.*member; },
          [member](ZoneParameters& p, int v) { p.*member = v; }};
}

// access is a generic lambda returning a reference to the flag, so that the
// same accessor serves reading (const) and restoring.
template <class Access>
SettingField byteField(const QString& key, int restoreDefault, Access access) {
  return {key, SettingType::Byte, restoreDefault, [access](const ZoneParameters& p) { return access(p) ? 1 : 0; },
          [access](ZoneParameters& p, int v) { access(p) = v != 0; }};
}

SettingField byteField(const char* key, int restoreDefault, bool ZoneParameters::*member) {
  // The accessor returns a reference, so the same lambda yields the flag for reading (const) and a
  // writable flag for restoring.
  return byteField(QLatin1String(key), restoreDefault, [member](auto& p) -> auto& { return p.*member; });
}

// The device and key-contact radio pairs are stored as one byte per button;
// on restore the second button of a pair, set last, decides.
SettingField firstOfPair(const char* key, bool ZoneParameters::*second) {
  // The saved byte is the inverse of the second button, for example 1 when keyContact is off. Its
  // setter does nothing, so on restore only the second key of the pair counts.
  return {QLatin1String(key), SettingType::Byte, 1, [second](const ZoneParameters& p) { return p.*second ? 0 : 1; },
          [](ZoneParameters&, int) {}};
}

QString keyName(int k) { return QStringLiteral("Key%1").arg(k); }

}  // namespace

std::vector<SettingField> zoneSettingFields(const ZoneFormProfile& profile) {
  const int zones = profile.zones();
  std::vector<SettingField> f;
  f.push_back(integerField("TimeTestHour", 4, &ZoneParameters::autotestHours));
  f.push_back(integerField("TimeTestMin", 0, &ZoneParameters::autotestMinutes));
  f.push_back(integerField("BellTime", 150, &ZoneParameters::debounceMs));
  f.push_back(integerField("Repeat", 3, &ZoneParameters::repeatCount));
  f.push_back(integerField("SoundTime", 120, &ZoneParameters::sirenSeconds));
  f.push_back(byteField("RedLed", 1, &ZoneParameters::redLedInArming));
  for (int k = 1; k <= zones; ++k)
    f.push_back(byteField(QStringLiteral("NC%1").arg(k), 0,
                          [k](auto& p) -> auto& { return p.normallyClosed[static_cast<std::size_t>(k - 1)]; }));
  // "H24_" rows start at zone 2, so zone 1 has no all-day row. Zones 5 and up default to 1 on
  // restore.
  for (int k = 2; k <= zones; ++k)
    f.push_back(byteField(QStringLiteral("H24_%1").arg(k), k >= 5 ? 1 : 0,
                          [k](auto& p) -> auto& { return p.allDay[static_cast<std::size_t>(k - 1)]; }));
  // There are two slots per zone. With 4 zones, "Siren1".."Siren8" map to slots 0..7.
  for (int k = 1; k <= 2 * zones; ++k)
    f.push_back(byteField(QStringLiteral("Siren%1").arg(k), 0,
                          [k](auto& p) -> auto& { return p.slots[static_cast<std::size_t>(k - 1)].siren; }));
  // "Event" keys count from 0, unlike "Siren". With 4 zones, "Event0".."Event7" also map to slots
  // 0..7.
  for (int k = 0; k < 2 * zones; ++k)
    f.push_back({QStringLiteral("Event%1").arg(k), SettingType::Integer, 0,
                 [k](const ZoneParameters& p) { return p.slots[static_cast<std::size_t>(k)].event; },
                 [k](ZoneParameters& p, int v) { p.slots[static_cast<std::size_t>(k)].event = v; }});
  f.push_back(integerField("ArmDly", 0, &ZoneParameters::armDelay));
  f.push_back(integerField("DisarmDly", 0, &ZoneParameters::disarmDelay));
  f.push_back(firstOfPair("iButton", &ZoneParameters::keyContact));
  f.push_back(byteField("KeyContact", 0, &ZoneParameters::keyContact));
  f.push_back(firstOfPair("ArmWhenClose", &ZoneParameters::armOnOpening));
  f.push_back(byteField("ArmWhenOpen", 0, &ZoneParameters::armOnOpening));
  f.push_back(firstOfPair("DisarmWhenClose", &ZoneParameters::disarmOnOpening));
  f.push_back(byteField("DisarmWhenOpen", 0, &ZoneParameters::disarmOnOpening));
  if (profile.smsBox) f.push_back(byteField("SMS", 0, &ZoneParameters::sms));
  f.push_back(byteField("IgnoreRepeat", 0, &ZoneParameters::ignoreRepeat));
  // The key name comes from the profile, not a fixed string.
  if (profile.twoFrequencyZone != 0)
    f.push_back(byteField(profile.twoFrequencyKey, 0, &ZoneParameters::twoFrequency));
  if (profile.doublerZone != 0) f.push_back(byteField("Doubler", 0, &ZoneParameters::doubler));
  return f;
}

void saveZoneSettings(TSimpleIniFile& ini, const std::vector<SettingField>& fields, const ZoneParameters& params) {
  const QString section = transmitterSection(params.objectNumber);
  for (const SettingField& field : fields) {
    if (field.type == SettingType::Integer)
      ini.WriteInteger(section, field.key, field.get(params));
    else
      ini.WriteByte(section, field.key, field.get(params));
  }
  // All kMaxKeys entries are deleted first. Saving 5 keys over 8 then leaves no "Key6".."Key8"
  // behind.
  for (int k = 1; k <= kMaxKeys; ++k) ini.DeleteKey(section, keyName(k));
  for (qsizetype i = 0; i < params.keys.size() && i < kMaxKeys; ++i)
    ini.WriteString(section, keyName(static_cast<int>(i) + 1), scrambleKeyText(params.keys[i]));
}

int readZoneSetting(const TSimpleIniFile& ini, const QString& section, const SettingField& field) {
  return field.type == SettingType::Integer ? ini.ReadInteger(section, field.key, field.restoreDefault)
                                            : ini.ReadByte(section, field.key, field.restoreDefault);
}

QStringList readZoneKeys(const TSimpleIniFile& ini, const QString& section) {
  QStringList keys;
  for (int k = 1; k <= kMaxKeys; ++k) {
    const QString stored = ini.ReadString(section, keyName(k), QString());
    // Empty entries are skipped, so gaps close up. "Key1" and "Key3" give a two-key list.
    if (!stored.isEmpty()) keys << scrambleKeyText(stored);
  }
  return keys;
}

void restoreZoneSettings(const TSimpleIniFile& ini, const std::vector<SettingField>& fields, ZoneParameters& params) {
  const QString section = transmitterSection(params.objectNumber);
  // Unlike the model's restore, nothing is clamped and no handler runs here.
  for (const SettingField& field : fields) field.set(params, readZoneSetting(ini, section, field));
  params.keys = readZoneKeys(ini, section);
}

}  // namespace tx
