#include "InspectorPresenter.h"

#include "InsDevices.h"
#include "LoadedInspector.h"
#include "InspectorView.h"
#include "TfrmMain.h"

#include <QLayout>
#include <QProgressBar>
#include <QTimer>

namespace quellor {

InspectorPresenter::InspectorPresenter(TfrmMain& window, BuilderAt builders)
    : window_(window), builders_(std::move(builders)), host_(*this), timer_(new QTimer(this)) {
  timer_->setObjectName(QStringLiteral("tmrInsAction"));
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { host_.runRefresh(); });
}

InspectorPresenter::~InspectorPresenter() { host_.closeInspector(); }

suite::Result<std::int32_t> InspectorPresenter::loadParameters(int index, TDevices& device) {
  TInsDevices* builder = builders_ ? builders_(index) : nullptr;
  if (!builder) return -1;
  const suite::Result<std::int32_t> result = loadInspector(*builder, host_, device);
  if (result && *result < 0) {
    host_.closeInspector();
    setWindowEnabled(true);
  }
  return result;
}

void InspectorPresenter::destroyInspector() {
  timer_->stop();
  host_.closeInspector();
}

void InspectorPresenter::commitEdit() {
  if (view_) view_->commitPendingEdit();
}

suite::ProgressSink& InspectorPresenter::progress() { return window_.progressSink(); }

void InspectorPresenter::setProgressTextVisible(bool visible) {
  if (auto* bar = window_.findChild<QProgressBar*>(QStringLiteral("pbrProcess"))) bar->setTextVisible(visible);
}

void InspectorPresenter::setWindowEnabled(bool enabled) { window_.setEnabled(enabled); }

void InspectorPresenter::repaint() { window_.repaint(); }

void InspectorPresenter::inspectorShown(ParameterTree& inspector) {
  delete view_;
  view_ = new InspectorView(host_, inspector, [this](const QString& text) {
    window_.prompt().show(suite::MessageType::Error, text, suite::Ok);
  });
  window_.clientPanel()->layout()->addWidget(view_);
  view_->show();
}

void InspectorPresenter::inspectorClosing(ParameterTree&) {
  timer_->stop();
  delete view_;
  view_ = nullptr;
}

void InspectorPresenter::refreshArmed(std::chrono::milliseconds delay) {
  timer_->start(static_cast<int>(delay.count()));
}

void InspectorPresenter::configurationModified() {
  window_.documentEdited();
  window_.MenuButtonEn();
}

}  // namespace quellor
