#pragma once
// The form of the zone-input transmitter programmers (16 or 7 zones with a
// key reader): the transmitter's numbers and times, the zone rows, the
// arming device, the indicator, the zone 1 delay, the key group, the
// two-frequency and GSM-doubler boxes and the model label, on top of the
// shared frame. What differs between the programs comes from their
// ZoneFormProfile; `txrvkex` uses it as it is.
#include "TxFormFrame.h"
#include "image/ZoneParameters.h"
#include "zoneform/ZoneFormProfile.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class QStringListModel;

namespace tx {

class IndicatorPanel;
class KeyListPanel;
class TxEventList;
class ZoneRowsPanel;

class ZoneInputForm : public TxFormFrame {
  Q_OBJECT
 public:
  ZoneInputForm(const ZoneFormProfile& profile, TxFrameEnvironment environment, QWidget* parent = nullptr);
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
  QLabel* Panel2 = nullptr;      // model label
  ZoneRowsPanel* zoneRows() const { return zones_; }
  KeyListPanel* keyGroup() const { return keys_; }
  IndicatorPanel* indicator() const { return indicator_; }
  QGroupBox* deviceGroup() const { return deviceGroup_; }

  // The form's values, and putting values into the controls (handlers of
  // changed controls run as if the user had set them).
  ZoneParameters collectParameters() const;
  void showParameters(const ZoneParameters& p);

  // Handlers.
  void ArmDlyChange();
  void Cmb1Change(int index);
  void Cmb2Change(int index);
  void Freq2Click();
  void DoublerClick();
  void iBtnClick();

  const ZoneFormProfile& profile() const { return profile_; }
  const TxEventList& events() const { return *events_; }
  // The model all 32 event lists share.
  QStringListModel* eventModel() const { return eventModel_; }

 protected:
  bool checkBeforeWrite() override;
  void saveObjectSettings(TSimpleIniFile& ini) override;
  void restoreObjectSettings(const TSimpleIniFile& ini) override;
  std::optional<TxImage> buildImage(BuildServices& services, const TemplateSource& source) override;
  int objectNumber() const override;
  bool keyContactSelected() const override;
  void keyRead(const QString& text) override;

 private:
  void buildControls();
  QWidget* buildTopRow();
  QWidget* buildRightColumn();
  void zoneOneListChanged(ZoneEdge edge, int index);

  const ZoneFormProfile& profile_;
  std::unique_ptr<TxEventList> events_;
  QStringListModel* eventModel_ = nullptr;
  ZoneRowsPanel* zones_ = nullptr;
  KeyListPanel* keys_ = nullptr;
  IndicatorPanel* indicator_ = nullptr;
  QGroupBox* deviceGroup_ = nullptr;
};

}  // namespace tx
