#pragma once
// Where long work reports itself: the process label, the progress bar and the
// status panel of the window (or a terminal line, or a test recorder).
#include <QString>

namespace suite {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void setProcessText(const QString& text) = 0;
  virtual void setProgressRange(int minimum, int maximum) = 0;
  virtual void setProgressPosition(int position) = 0;
  virtual void setStatusText(const QString& text) { (void)text; }
};

// For callers that have nowhere to show progress.
class NullProgressSink final : public ProgressSink {
 public:
  void setProcessText(const QString&) override {}
  void setProgressRange(int, int) override {}
  void setProgressPosition(int) override {}
};

}  // namespace suite
