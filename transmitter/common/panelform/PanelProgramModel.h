#pragma once
// The headless model of a panel-interface form: its values, what each
// control does when the user changes it (the own number copied into the
// zone numbers, the zone that "Работа с GSM-дублером" empties, the period
// that "SMS" sets, the mode buttons and "2 частоты", txrnk's panel choice
// that hides partitions 3-8), the checks of "Запись", the settings section
// and the image. The window shows its values and forwards every change to
// it; "Восст." and the --image command run the same handlers.
#include "TxEventList.h"
#include "TxProgramModel.h"
#include "PanelParameters.h"
#include "PanelSettings.h"

#include <functional>
#include <vector>

namespace tx {

struct PanelFormProfile;

class PanelProgramModel final : public TxProgramModel {
 public:
  // program.panelForm() must be set.
  explicit PanelProgramModel(const TxProgramInfo& program);

  const PanelFormProfile& profile() const { return profile_; }
  const TxEventList& events() const { return events_; }
  const PanelParameters& values() const { return values_; }
  const std::vector<PanelSettingField>& settingFields() const { return fields_; }

  void commonSettingsRead(const CommonSettings& common) override;
  std::optional<QString> writeCheck() const override;
  void saveObject(TSimpleIniFile& ini) const override;
  void restoreObject(const TSimpleIniFile& ini) override;
  ComposeResult compose(const TransmitterTemplate& tpl) const override;
  int objectNumber() const override { return values_.objectNumber; }
  void setObjectNumber(int number) override;  // copies the number into every zone's
  void setStartCode(int code) override;

  // The controls: each is what its control does on a change, with the value
  // kept in the control's range and the control's handler run.
  void setAutotestHours(int hours);
  void setAutotestMinutes(int minutes);
  void setDebounceMs(int ms);
  void setIgnoreRepeat(bool on);
  void setEvent(int slot, int index);  // slot 1..2Z
  void setZoneObject(int zone, int number);
  void setPartitionObject(int partition, int number);
  void setPartitionOn(int partition, bool on);
  void setBroadcast();  // "Эфир"
  void setAlone();      // "Автоном"
  void setGsm();        // "GSM"
  void setTwoFrequency(bool on);
  void setDoubler(bool on);
  void setSms(bool on);
  void setPower(bool on);
  void setZoneRestore(bool on);
  void setCommand1(bool on);
  void setSpectra(bool on);  // txrnk: "Spectra SP-5500" (true) or "Digiplex"

  // What the window shows besides the values.
  bool zoneShown(int zone) const;
  bool partitionShown(int partition) const;
  bool twoFrequencyShown() const { return values_.mode.broadcast; }
  // The caption once the programmer has answered, for the current values.
  QString readyCaption() const;

 private:
  void edit(const std::function<void(PanelParameters&)>& change);
  void runHandlers(const PanelParameters& before);

  const PanelFormProfile& profile_;
  TxEventList events_;
  std::vector<PanelSettingField> fields_;
  PanelParameters values_;
};

}  // namespace tx
