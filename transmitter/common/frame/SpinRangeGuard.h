#pragma once
// A number box left empty or outside its range says so instead of quietly
// putting the old number back: the allowed range in a message, and the
// focus back on the box. The box keeps its last valid value meanwhile.
#include <QObject>

class QSpinBox;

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

  // The message for a box's range.
  static QString rangeMessage(const QSpinBox& box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  suite::PromptService& prompt_;
  bool telling_ = false;  // the message is open: its own focus change is no edit
};

}  // namespace tx
