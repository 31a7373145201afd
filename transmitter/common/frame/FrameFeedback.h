#pragma once
// The status panel, the progress bar and the mouse cursor of a transmitter
// programmer's window, as the core sees them.
#include "core/ProgressSink.h"
#include "FormFeedback.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace tx {

class FrameFeedback final : public FormFeedback, public suite::ProgressSink {
 public:
  FrameFeedback(QWidget* window, QLabel* status, QProgressBar* progress)
      : window_(window), status_(status), progress_(progress) {}

  void setStatusText(const QString& text) override;
  void setStatusColour(StatusColour colour) override;
  void setCursorShape(CursorShape shape) override;
  void repaint() override;

  void setProcessText(const QString&) override {}
  void setProgressRange(int minimum, int maximum) override;
  void setProgressPosition(int position) override;

  StatusColour statusColour() const { return colour_; }

 private:
  QWidget* window_;
  QLabel* status_;
  QProgressBar* progress_;
  StatusColour colour_ = StatusColour::Red;
};

}  // namespace tx
