#pragma once
// The headless model of a zone-input form: its values, what each control
// does when the user changes it (the zone 1 delay rule on NC1 and the
// delays, the zone that "Двухчастотный" or "Работа с GSM-дублером" empties,
// the period that "SMS" sets, the lists of zone 1 under a delay), the key
// list, the checks of "Запись", the settings section, and the image. The
// window shows its values and forwards every change to it; "Восст." and the
// --image command run the same handlers, so window and command agree.
#include "TxEventList.h"
#include "ZoneParameters.h"
#include "TxProgramModel.h"
#include "ZoneSettings.h"
#include "KeyList.h"
#include "ZoneOneDelay.h"

#include <functional>
#include <vector>

namespace tx {

struct ZoneFormProfile;

class ZoneProgramModel final : public TxProgramModel {
 public:
  // program.zoneForm() must be set.
  explicit ZoneProgramModel(const TxProgramInfo& program);

  const ZoneFormProfile& profile() const { return profile_; }
  const TxEventList& events() const { return events_; }
  const ZoneParameters& values() const { return values_; }
  const std::vector<SettingField>& settingFields() const { return fields_; }

  void commonSettingsRead(const CommonSettings& common) override;
  std::optional<QString> writeCheck() const override;
  void saveObject(TSimpleIniFile& ini) const override;
  void restoreObject(const TSimpleIniFile& ini) override;
  ComposeResult compose(const TransmitterTemplate& tpl) const override;
  int objectNumber() const override { return values_.objectNumber; }
  void setObjectNumber(int number) override;
  void setStartCode(int code) override;
  bool keyContactSelected() const override { return values_.keyContact; }

  // The controls: each is what its control does on a change, with the
  // value kept in the control's range and the control's handler run.
  void setAutotestHours(int hours);
  void setAutotestMinutes(int minutes);
  void setDebounceMs(int ms);
  void setIgnoreRepeat(bool on);
  void setRepeatCount(int count);
  void setSirenSeconds(int seconds);
  void setNormallyClosed(int zone, bool on);  // NC1 runs the zone 1 delay rule
  void setAllDay(int zone, bool on);
  void setEvent(int slot, int index);  // slot 1..32; a plain change of a list
  void setSiren(int slot, bool on);
  void setKeyContact(bool on);
  void setRedLedInArming(bool on);
  void setArmDelay(int seconds);  // the zone 1 delay rule
  void setDisarmDelay(int seconds);
  void setArmOnOpening(bool on);
  void setDisarmOnOpening(bool on);
  void setTwoFrequency(bool on);
  void setDoubler(bool on);
  void setSms(bool on);
  // The user picked an event in zone 1's closing or opening list.
  ZoneOneListResult chooseZoneOneEvent(ZoneEdge edge, int index);
  // The zone 1 delay rule as a change of a delay runs it.
  void runDelayRule();

  // The key list.
  KeyAddResult addKey(const QString& text);
  void deleteKey(int index);
  void clearKeys();

  // What the window shows besides the values.
  bool zoneOneSirensShown() const { return zoneOneSirensShown_; }
  bool zoneShown(int zone) const;

 private:
  // One value changes as its control would change it.
  void edit(const std::function<void(ZoneParameters&)>& change);
  void runHandlers(const ZoneParameters& before);

  const ZoneFormProfile& profile_;
  TxEventList events_;
  std::vector<SettingField> fields_;
  ZoneParameters values_;
  bool zoneOneSirensShown_ = true;
};

// A start-up hook for the profile: the zone 1 delay rule, once.
void zoneOneDelayRuleAtStartUp(ZoneProgramModel& model);

}  // namespace tx
