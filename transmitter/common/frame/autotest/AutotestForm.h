#pragma once
// The form of the panel autotest programmer: the start code, the
// transmitter's own object number ("Упр."), the autotest period, "SMS" and
// one box with an object number beside it for each panel the transmitter
// can serve, on top of the shared frame. The form decides nothing itself:
// every change of a control goes to the program's AutotestProgramModel, and
// the form then shows the model's values again. Its only service key is
// Ctrl+Alt+Insert, which shows or hides "В файл" and nothing else.
#include "TxFormFrame.h"
#include "AutotestProgramModel.h"

#include <vector>

class QCheckBox;
class QSpinBox;

namespace tx {

class AutotestForm : public TxFormFrame {
  Q_OBJECT
 public:
  // environment.program must have a panel autotest form.
  explicit AutotestForm(TxFrameEnvironment environment, QWidget* parent = nullptr);
  ~AutotestForm() override;

  // Controls, by the form's names.
  QSpinBox* SpinEdit1 = nullptr;   // "Ст.код"
  QSpinBox* SpinEdit5 = nullptr;   // "Упр.", the own object number
  QSpinBox* SpinEdit9 = nullptr;   // autotest hours
  QSpinBox* SpinEdit11 = nullptr;  // autotest minutes
  QCheckBox* SMS = nullptr;
  // PPK1 … PPKn and Obj1 … Objn, panel k at k - 1.
  const std::vector<QCheckBox*>& PPKs() const { return ppk_; }
  const std::vector<QSpinBox*>& Objs() const { return obj_; }

  AutotestProgramModel& autotestModel() { return model_; }
  const AutotestProgramModel& autotestModel() const { return model_; }
  const AutotestFormProfile& profile() const { return model_.profile(); }

 protected:
  void showModel() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls() override;
  QWidget* buildTopRow();
  QWidget* buildPanels();
  void connectControls() override;

  AutotestProgramModel& model_;
  std::vector<QCheckBox*> ppk_;
  std::vector<QSpinBox*> obj_;
};

}  // namespace tx
