/*
 * Writes and reads one object's autotest section of the settings file. Panel keys are built from
 * the profile's prefix and the panel number; the other key names are fixed here. Saving writes
 * served panels and deletes unserved ones, so a missing key reads back as unserved. Reading checks
 * every panel number before it returns anything.
 */
#include "AutotestSettings.h"

#include "AutotestFormProfile.h"
#include "AutotestParameters.h"
#include "SettingsError.h"
#include "TSimpleIniFile.h"
#include "TransmitterSection.h"

#include <QDir>

namespace tx {
namespace {

const QString kHours = QStringLiteral("TimeTestHour");
const QString kMinutes = QStringLiteral("TimeTestMin");
const QString kSms = QStringLiteral("SMS");

QString panelKey(const AutotestFormProfile& profile, int k) {
  // Prefix followed by the decimal number; for example, prefix "Obj" and k = 3 give "Obj3".
  return QLatin1String(profile.panelKeyPrefix) + QString::number(k);
}

}  // namespace

void saveAutotestSettings(TSimpleIniFile& ini, const AutotestFormProfile& profile, const AutotestParameters& values) {
  // The section follows values.objectNumber, so the same values saved under another own number
  // land in another section.
  const QString section = transmitterSection(values.objectNumber);
  for (int k = 1; k <= profile.panels; ++k) {
    const ServedPanel& panel = values.panels.at(static_cast<std::size_t>(k - 1));
    // Deleting the key instead of writing 0 keeps unserved panels out of the file; the reader maps
    // a missing key to 0.
    if (panel.served)
      ini.WriteInteger(section, panelKey(profile, k), panel.objectNumber);
    else
      ini.DeleteKey(section, panelKey(profile, k));
  }
  ini.WriteInteger(section, kHours, values.autotestHours);
  ini.WriteInteger(section, kMinutes, values.autotestMinutes);
  ini.WriteByte(section, kSms, values.sms ? 1 : 0);
}

AutotestSection readAutotestSettings(const TSimpleIniFile& ini, const AutotestFormProfile& profile, int objectNumber) {
  const QString section = transmitterSection(objectNumber);
  const AutotestRange& objects = profile.limits.objectNumber;
  AutotestSection read;
  read.panelNumbers.reserve(static_cast<std::size_t>(profile.panels));
  for (int k = 1; k <= profile.panels; ++k) {
    const QString key = panelKey(profile, k);
    const int number = ini.ReadInteger(section, key, 0);
    // Zero passes. Any other number outside the object range aborts the whole read, so the caller
    // never gets part of a section.
    if (number != 0 && !objects.contains(number))
      throw SettingsError(QStringLiteral("Ошибка в файле настроек %1: номер объекта %2 ключа %3 в разделе [%4] "
                                         "должен быть от %5 до %6")
                              .arg(QDir::toNativeSeparators(ini.fileName()))
                              .arg(number)
                              .arg(key, section)
                              .arg(objects.minimum)
                              .arg(objects.maximum));
    read.panelNumbers.push_back(number);
  }
  // Hours and minutes are not range-checked here; the model's setters clamp them.
  read.autotestHours = ini.ReadInteger(section, kHours, profile.defaults.autotestHours);
  read.autotestMinutes = ini.ReadInteger(section, kMinutes, profile.defaults.autotestMinutes);
  read.sms = ini.ReadByte(section, kSms, 0) != 0;
  return read;
}

}  // namespace tx
