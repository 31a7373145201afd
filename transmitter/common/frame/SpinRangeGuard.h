#pragma once
// A number box whose text is no number of its range (left empty, below the
// minimum, above the maximum) says so instead of quietly becoming another
// number: the allowed range in a message, the number the box held before
// the edit back in it, and the focus back on the box. It says so when the
// box is left, when Enter or a step key is pressed in it, when its arrows
// or the wheel would step it, and before a command that takes the form's
// values. A click that left such a box does nothing more than that: the
// "Запись" it was aimed at does not write.
#include <QObject>
#include <QPointer>

#include <vector>

class QSpinBox;
class QWidget;

namespace suite {
class PromptService;
}

namespace tx {

class SpinRangeGuard final : public QObject {
  Q_OBJECT
 public:
  SpinRangeGuard(suite::PromptService& prompt, QObject* parent);
  // Watches the box from now on.
  void watch(QSpinBox* box);
  // Before a command: false after telling about the first watched box
  // whose text is no number of its range.
  bool allInRange();

  // The message for a box's range.
  static QString rangeMessage(const QSpinBox& box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Tells, puts the number from before the edit back and gives the box the
  // focus again; a press on `clickedAway` (the widget the click gave the
  // focus to) that follows at once is dropped.
  void refuse(QSpinBox* box, QWidget* clickedAway);
  void stopDroppingPress();

  suite::PromptService& prompt_;
  std::vector<QPointer<QSpinBox>> boxes_;
  QPointer<QWidget> dropPressOn_;
  bool telling_ = false;  // the message is open: its own focus change is no edit
};

}  // namespace tx
