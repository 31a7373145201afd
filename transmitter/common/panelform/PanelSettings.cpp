/*
 * Describes a panel form's settings section as a list of fields. Each field has a key, a byte or
 * integer kind, a restore default, an object-number range check, and a getter and setter on
 * PanelParameters. panelSettingFields builds the list in the profile's key order.
 * savePanelSettings writes every field into the section named after the own number.
 * readPanelSettings reads the same list back into plain integers and leaves applying them to the
 * caller, so one list keeps each key's kind and position the same for saving and restoring.
 */
#include "PanelSettings.h"

#include "PanelFormProfile.h"
#include "PanelParameters.h"
#include "SettingsError.h"
#include "TSimpleIniFile.h"
#include "TransmitterSection.h"

#include <QDir>

namespace tx {
namespace {

// A restore default that stands for the own object number and is replaced in readPanelSettings. It
// cannot clash with real defaults, which are 0 or more.
constexpr int kOwnObject = -1;
constexpr int kFirstObject = 1001;
constexpr int kLastObject = 32000;

// An integer of one of the form's tables; access is a generic lambda
// returning a reference to the value.
template <class Access>
PanelSettingField tableField(const QString& key, int restoreDefault, bool objectNumber, Access access) {
  // The getter and setter share one accessor, which binds a const or mutable reference as the call
  // needs.
  return {key,
          false,
          restoreDefault,
          objectNumber,
          [access](const PanelParameters& p) { return access(p); },
          [access](PanelParameters& p, int v) { access(p) = v; }};
}

// The restore default may differ from a fresh form's value: BellTime falls back to 150 while a
// fresh form holds 500.
PanelSettingField integerField(const char* key, int restoreDefault, int PanelParameters::*member) {
  return {QLatin1String(key),
          false,
          restoreDefault,
          false,
          [member](const PanelParameters& p) { return p.*member; },
          [member](PanelParameters& p, int v) { p.*member = v; }};
}

// access is a generic lambda returning a reference to the flag, so that the
// same accessor serves saving (const) and restoring.
template <class Access>
PanelSettingField byteField(const QString& key, int restoreDefault, Access access) {
  // Saved as 0 or 1. Any nonzero read is true, so a stored 2 restores as checked and is saved back
  // as 1.
  return {key,
          true,
          restoreDefault,
          false,
          [access](const PanelParameters& p) { return access(p) ? 1 : 0; },
          [access](PanelParameters& p, int v) { access(p) = v != 0; }};
}

PanelSettingField byteField(const char* key, int restoreDefault, bool PanelParameters::*member) {
  // auto& makes one lambda yield a const reference for the getter and a mutable one for the
  // setter.
  return byteField(
      QLatin1String(key), restoreDefault, [member](auto& p) -> auto& { return p.*member; });
}

// A radio button of the mode group: checking it unchecks the other two;
// a 0 only clears the button itself.
PanelSettingField modeField(const char* key, bool TransmissionMode::*button) {
  return {QLatin1String(key),
          true,
          button == &TransmissionMode::broadcast ? 1 : 0,
          false,
          [button](const PanelParameters& p) { return p.mode.*button ? 1 : 0; },
          [button](PanelParameters& p, int v) {
            // Applied in key order, Broadcast=1, GSM=1, Alone=0 leaves only GSM chosen. Three
            // zeros leave none chosen.
            if (v != 0) p.mode = {.broadcast = false, .alone = false, .gsm = false};
            p.mode.*button = v != 0;
          }};
}

}  // namespace

std::vector<PanelSettingField> panelSettingFields(const PanelFormProfile& profile) {
  const bool record = profile.layout == PanelLayout::Record;
  std::vector<PanelSettingField> f;
  // Zone numbers fall back to the own number and get the range check.
  for (int z = 1; z <= profile.zones; ++z)
    f.push_back(tableField(
        QStringLiteral("Obj%1").arg(z), kOwnObject,
        true, [z](auto& p) -> auto& { return p.zoneObjects[std::size_t(z - 1)]; }));
  f.push_back(integerField("TimeTestHour", 4, &PanelParameters::autotestHours));
  f.push_back(integerField("TimeTestMin", 0, &PanelParameters::autotestMinutes));
  f.push_back(integerField("BellTime", 150, &PanelParameters::debounceMs));
  if (profile.sms.present()) f.push_back(byteField(profile.sms.key, 0, &PanelParameters::sms));
  f.push_back(byteField("IgnoreRepeat", 0, &PanelParameters::ignoreRepeat));
  if (profile.transmissionMode) {
    f.push_back(modeField("Broadcast", &TransmissionMode::broadcast));
    f.push_back(modeField("GSM", &TransmissionMode::gsm));
    f.push_back(modeField("Alone", &TransmissionMode::alone));
  }
  if (profile.power.present()) f.push_back(byteField(profile.power.key, 0, &PanelParameters::power));
  if (profile.zoneRestore.present()) f.push_back(byteField(profile.zoneRestore.key, 0, &PanelParameters::zoneRestore));
  // The doubler key comes before TwoFreq on the code layout but after the partitions and Command1
  // on the record layout.
  if (!record && profile.doubler.present()) f.push_back(byteField(profile.doubler.key, 0, &PanelParameters::doubler));
  if (profile.transmissionMode) f.push_back(byteField("TwoFreq", 0, &PanelParameters::twoFrequency));
  for (int k = 1; k <= profile.partitions(); ++k) {
    f.push_back(tableField(
        QStringLiteral("TxPart%1").arg(k), 1001,
        true, [k](auto& p) -> auto& { return p.partitionObjects[std::size_t(k - 1)]; }));
    // Each partition's number key is followed by its enable key.
    if (profile.objects.boxes)
      f.push_back(byteField(
          QStringLiteral("TxPartEnable%1").arg(k),
          1, [k](auto& p) -> auto& { return p.partitionOn[static_cast<std::size_t>(k - 1)]; }));
  }
  if (profile.command1.present()) f.push_back(byteField(profile.command1.key, 0, &PanelParameters::command1));
  if (record && profile.doubler.present()) f.push_back(byteField(profile.doubler.key, 0, &PanelParameters::doubler));
  // Event indexes have no check here; clampToPanelForm turns an index outside the list into 0 when
  // it is applied.
  for (int s = 1; s <= 2 * profile.zones; ++s)
    f.push_back(tableField(
        QStringLiteral("Event%1").arg(s), 0, false, [s](auto& p) -> auto& { return p.events[std::size_t(s - 1)]; }));
  return f;
}

void savePanelSettings(TSimpleIniFile& ini, const std::vector<PanelSettingField>& fields,
                       const PanelParameters& params) {
  const QString section = transmitterSection(params.objectNumber);
  for (const PanelSettingField& field : fields) {
    if (field.byte)
      ini.WriteByte(section, field.key, field.get(params));
    else
      ini.WriteInteger(section, field.key, field.get(params));
  }
}

std::vector<int> readPanelSettings(const TSimpleIniFile& ini, const std::vector<PanelSettingField>& fields,
                                   int objectNumber) {
  // The section comes from the number the caller passes, so a restore reads the section of the
  // current own number.
  const QString section = transmitterSection(objectNumber);
  std::vector<int> values;
  values.reserve(fields.size());
  for (const PanelSettingField& field : fields) {
    // A missing key reads as its fallback. kOwnObject becomes the own number, which always passes
    // the range check.
    const int fallback = field.restoreDefault == kOwnObject ? objectNumber : field.restoreDefault;
    const int value =
        field.byte ? ini.ReadByte(section, field.key, fallback) : ini.ReadInteger(section, field.key, fallback);
    // A number outside 1001-32000 throws before anything is returned, so no value is applied. This
    // also holds for an unchecked partition's number.
    if (field.objectNumber && (value < kFirstObject || value > kLastObject))
      throw SettingsError(QStringLiteral("Ошибка в файле настроек %1: номер объекта %2 ключа %3 в разделе [%4] "
                                         "должен быть от %5 до %6")
                              .arg(QDir::toNativeSeparators(ini.fileName()))
                              .arg(value)
                              .arg(field.key, section)
                              .arg(kFirstObject)
                              .arg(kLastObject));
    values.push_back(value);
  }
  return values;
}

}  // namespace tx
