#pragma once
// The main window as the parameter builders see it: the status label and
// progress bar, the window's enabled state, the place where the inspector is
// shown, the pending in-place edit and the refresh timer. The window layer
// implements it; the command line and the tests use the defaults or record
// the calls.
#include "core/ProgressSink.h"

#include <chrono>

namespace quellor {

class ParameterTree;

class InspectorWindow {
 public:
  virtual ~InspectorWindow() = default;

  // The status label (process text) and the status-bar progress bar (0..100).
  virtual suite::ProgressSink& progress() = 0;
  // Shows or hides the percentage text of the progress bar.
  virtual void setProgressTextVisible(bool visible) { (void)visible; }
  // The window is disabled while the rows are built.
  virtual void setWindowEnabled(bool enabled) { (void)enabled; }
  virtual void repaint() {}

  // The inspector is built, folded and visible: place it in the window.
  virtual void inspectorShown(ParameterTree& inspector) { (void)inspector; }
  // The inspector is about to be destroyed; drop every reference to its rows.
  virtual void inspectorClosing(ParameterTree& inspector) { (void)inspector; }

  // Close the open in-place editor and post its value (which runs the edit
  // validation of that row); nothing when no editor is open.
  virtual void commitPendingEdit() {}

  // The dependent-row refresh was idle and is now armed: start the timer so
  // that InspectorHost::runRefresh is called after delay. While it is armed,
  // further arming does not call this again.
  virtual void refreshArmed(std::chrono::milliseconds delay) { (void)delay; }

  // An edit marked the open configuration modified (enable Save).
  virtual void configurationModified() {}
};

// A window with nothing on screen: progress goes to the given sink.
class HeadlessInspectorWindow final : public InspectorWindow {
 public:
  explicit HeadlessInspectorWindow(suite::ProgressSink* sink = nullptr) : sink_(sink) {}
  suite::ProgressSink& progress() override { return sink_ ? *sink_ : null_; }

 private:
  suite::ProgressSink* sink_;
  suite::NullProgressSink null_;
};

}  // namespace quellor
