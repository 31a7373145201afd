#pragma once
// Connects the parameter builders to the main window: runs LoadParameters
// with the window's status bar, places the inspector view in the client
// area, commits pending edits, runs the dependent-row refresh on its 100 ms
// timer (tmrInsAction) and reports edits as modifications.
#include "InspectorPanel.h"

#include "InspectorHost.h"
#include "InspectorWindow.h"

#include <QObject>

#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace quellor {

class InspectorView;
class TfrmMain;
class TInsDevices;

class InspectorPresenter final : public QObject, public InspectorPanel, public InspectorWindow {
  Q_OBJECT
 public:
  using BuilderAt = std::function<TInsDevices*(int index)>;

  InspectorPresenter(TfrmMain& window, BuilderAt builders);
  ~InspectorPresenter() override;

  // InspectorPanel
  suite::Result<std::int32_t> loadParameters(int index, TDevices& device) override;
  void destroyInspector() override;
  void commitEdit() override;
  bool hasInspector() const override { return host_.inspector() != nullptr; }

  // InspectorWindow
  suite::ProgressSink& progress() override;
  void setProgressTextVisible(bool visible) override;
  void setWindowEnabled(bool enabled) override;
  void repaint() override;
  void inspectorShown(ParameterTree& inspector) override;
  void inspectorClosing(ParameterTree& inspector) override;
  void commitPendingEdit() override { commitEdit(); }
  void refreshArmed(std::chrono::milliseconds delay) override;
  void configurationModified() override;

  InspectorHost& host() { return host_; }
  InspectorView* view() const { return view_; }
  QTimer* tmrInsAction() const { return timer_; }

 private:
  TfrmMain& window_;
  BuilderAt builders_;
  InspectorHost host_;
  InspectorView* view_ = nullptr;
  QTimer* timer_;
};

}  // namespace quellor
