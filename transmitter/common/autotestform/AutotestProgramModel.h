#pragma once
// The headless model of a panel autotest form: its values, what each
// control does when the user changes it (a new own object number numbers
// the panels from it, a panel's box enables its number), the check of
// "Запись", the settings section and the image. The window shows its values
// and forwards every change to it; "Восст." and the --image command run the
// same code, so window and command agree.
#include "AutotestParameters.h"
#include "TxProgramModel.h"

namespace tx {

struct AutotestFormProfile;

class AutotestProgramModel final : public TxProgramModel {
 public:
  // program.autotestForm() must be set.
  explicit AutotestProgramModel(const TxProgramInfo& program);

  const AutotestFormProfile& profile() const { return profile_; }
  const AutotestParameters& values() const { return values_; }

  void commonSettingsRead(const CommonSettings& common) override;
  std::optional<QString> writeCheck() const override;
  void saveObject(TSimpleIniFile& ini) const override;
  // "Восст.": every panel number back to its default, then the saved
  // panels (a non-zero number checks the box and becomes its number, zero
  // unchecks it), then the period and "SMS". A damaged section throws
  // SettingsError and changes nothing.
  void restoreObject(const TSimpleIniFile& ini) override;
  ComposeResult compose(const TransmitterTemplate& tpl) const override;
  int objectNumber() const override { return values_.objectNumber; }
  // A change of the own number gives panel k the number own + k - 1, at
  // most the highest object number.
  void setObjectNumber(int number) override;
  void setStartCode(int code) override;

  void setAutotestHours(int hours);
  void setAutotestMinutes(int minutes);
  void setSms(bool on);
  // Panel k = 1 … panels.
  void setServed(int panel, bool on);
  void setPanelObjectNumber(int panel, int number);

  // What a panel's number is after a change of the own number.
  int defaultPanelNumber(int panel) const;

 private:
  ServedPanel& panel(int k);
  void numberPanelsFromOwn();

  const AutotestFormProfile& profile_;
  AutotestParameters values_;
};

}  // namespace tx
