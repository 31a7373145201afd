#pragma once
// The form of the zone-input transmitter programmers (16 or 7 zones with a
// key reader): the transmitter's numbers and times, the zone rows, the
// arming device, the indicator, the zone 1 delay, the key group, the
// two-frequency, GSM-doubler and SMS boxes and the model label, on top of
// the shared frame. What differs between the programs comes from the
// profile in their row. The form decides nothing itself: every change of a
// control goes to the program's ZoneProgramModel, and the form then shows
// the model's values again.
#include "TxFormFrame.h"
#include "ZoneProgramModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class QStringListModel;

namespace tx {

class IndicatorPanel;
class KeyListPanel;
class ZoneRowsPanel;

class ZoneInputForm : public TxFormFrame {
  Q_OBJECT
 public:
  // environment.program must have a zone-input form.
  explicit ZoneInputForm(TxFrameEnvironment environment, QWidget* parent = nullptr);
  ~ZoneInputForm() override;

  // Controls, by the form's names.
  QSpinBox* SpinEdit1 = nullptr;   // "Ст.код"
  QSpinBox* SpinEdit5 = nullptr;   // "Объект"
  QSpinBox* SpinEdit9 = nullptr;   // autotest hours
  QSpinBox* SpinEdit11 = nullptr;  // autotest minutes
  QSpinBox* Dr1 = nullptr;         // "Дребезг мс"
  QCheckBox* IgnoreRep = nullptr;  // "Блокировка повт. событий"
  QSpinBox* RepX = nullptr;        // "повт."
  QSpinBox* SoundTime = nullptr;   // "Сирена"
  QRadioButton* iBtn = nullptr;    // "Таблетка"
  QRadioButton* KeyContact = nullptr;
  QSpinBox* ArmDly = nullptr;
  QSpinBox* DisarmDly = nullptr;
  QCheckBox* Freq2 = nullptr;    // "Двухчастотный"
  QCheckBox* Doubler = nullptr;  // "Работа с GSM-дублером"
  QCheckBox* SMS = nullptr;      // "SMS"
  QLabel* Panel2 = nullptr;      // model label
  ZoneRowsPanel* zoneRows() const { return zones_; }
  KeyListPanel* keyGroup() const { return keys_; }
  IndicatorPanel* indicator() const { return indicator_; }
  QGroupBox* deviceGroup() const { return deviceGroup_; }

  ZoneProgramModel& zoneModel() { return model_; }
  const ZoneProgramModel& zoneModel() const { return model_; }
  const ZoneFormProfile& profile() const { return model_.profile(); }
  const TxEventList& events() const { return model_.events(); }
  // The model all event lists share.
  QStringListModel* eventModel() const { return eventModel_; }

  // Handlers of the zone 1 lists (a choice of the user).
  void Cmb1Change(int index);
  void Cmb2Change(int index);

 protected:
  void showModel() override;
  void keyRead(const QString& text) override;

 private:
  void buildControls() override;
  QWidget* buildTopRow();
  QWidget* buildRightColumn();
  void connectControls() override;
  void zoneOneListChanged(ZoneEdge edge, int index);

  ZoneProgramModel& model_;
  QStringListModel* eventModel_ = nullptr;
  ZoneRowsPanel* zones_ = nullptr;
  KeyListPanel* keys_ = nullptr;
  IndicatorPanel* indicator_ = nullptr;
  QGroupBox* deviceGroup_ = nullptr;
  bool keyContactShown_ = false;
};

}  // namespace tx
