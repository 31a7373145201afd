#pragma once
// The form of the panel-interface transmitter programmers: the
// transmitter's numbers and times, up to eight zone rows with a closing and
// an opening event and the object number each zone reports under, the panel
// objects (partitions) with their numbers, and the boxes of the program
// (mode, doubler, two frequencies, SMS, the panel's power monitor, zone
// restore, "Ком1"), on top of the shared frame. What differs between the six
// programs comes from the profile in their row. The form decides nothing
// itself: every change of a control goes to the program's
// PanelProgramModel, and the form then shows the model's values again.
#include "TxFormFrame.h"

#include "PanelProgramModel.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStringListModel;

namespace tx {

class PanelInterfaceForm : public TxFormFrame {
  Q_OBJECT
 public:
  // environment.program must have a panel-interface form.
  explicit PanelInterfaceForm(TxFrameEnvironment environment, QWidget* parent = nullptr);
  ~PanelInterfaceForm() override;

  // Controls, by the form's names; those a program lacks stay nullptr.
  QSpinBox* SpinEdit1 = nullptr;   // "Ст.код"
  QSpinBox* SpinEdit5 = nullptr;   // "Объекты", the own number
  QSpinBox* SpinEdit9 = nullptr;   // autotest hours
  QSpinBox* SpinEdit11 = nullptr;  // autotest minutes
  QSpinBox* Dr1 = nullptr;         // "Дребезг мс"
  QCheckBox* IgnoreRep = nullptr;
  QRadioButton* Broadcast = nullptr;  // "Эфир"
  QRadioButton* Alone = nullptr;      // "Автоном"
  QRadioButton* GSM = nullptr;
  QCheckBox* TwoFreq = nullptr;          // "2 частоты"
  QRadioButton* RadioButton1 = nullptr;  // "Digiplex"
  QRadioButton* RadioButton2 = nullptr;  // "Spectra SP-5500"
  QCheckBox* Doubler = nullptr;
  QCheckBox* SMS = nullptr;
  QCheckBox* PowerBox = nullptr;        // DigiPower or CheckPwr
  QCheckBox* ZoneRestoreBox = nullptr;  // ZoneRestore or ZoneRest
  QCheckBox* Command1Box = nullptr;     // "Ком1" (CheckBox1)

  // Zone z's controls at z-1: the number label, the two lists, the object number.
  const std::vector<QLabel*>& zoneLabels() const { return zoneLabels_; }
  const std::vector<QComboBox*>& ComboBoxes() const { return lists_; }  // slot s at s-1
  const std::vector<QSpinBox*>& Objs() const { return zoneObjects_; }
  // Partition k's box (nullptr without boxes) and number at k-1.
  const std::vector<QCheckBox*>& partitionBoxes() const { return partitionBoxes_; }
  const std::vector<QSpinBox*>& partitionNumbers() const { return partitionNumbers_; }
  QGroupBox* objectsGroup() const { return objectsGroup_; }

  PanelProgramModel& panelModel() { return model_; }
  const PanelProgramModel& panelModel() const { return model_; }
  const PanelFormProfile& profile() const { return model_.profile(); }
  QStringListModel* eventModel() const { return eventModel_; }

 protected:
  void showModel() override;

 private:
  void buildControls() override;
  QWidget* buildTopRow();
  QWidget* buildZoneRows(const QStringList& names);
  QWidget* buildRightColumn();
  QGroupBox* buildObjectsGroup(QWidget* parent);
  void connectControls() override;

  PanelProgramModel& model_;
  QStringListModel* eventModel_ = nullptr;
  std::vector<QLabel*> zoneLabels_;
  std::vector<QComboBox*> lists_;
  std::vector<QSpinBox*> zoneObjects_;
  std::vector<QCheckBox*> partitionBoxes_;
  std::vector<QSpinBox*> partitionNumbers_;
  QGroupBox* objectsGroup_ = nullptr;
};

}  // namespace tx
