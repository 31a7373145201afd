#include "InspectorHost.h"

#include "Devices.h"
#include "InsDevices.h"
#include "MapError.h"
#include "RefreshRules.h"
#include "RefusalTexts.h"

#include <exception>

namespace quellor {

InspectorHost::InspectorHost(InspectorWindow& window, Clock clock)
    : window_(window), clock_(clock ? std::move(clock) : Clock([] { return DependentRowRefresh::Clock::now(); })) {}

InspectorHost::~InspectorHost() = default;

EditResult InspectorHost::edit(const QString& rowName, const QString& text) {
  if (!tree_ || !builder_ || !device_) return {EditStatus::NoInspector, {}};
  ParameterRow* row = tree_->find(rowName);
  if (!row) return {EditStatus::NoSuchRow, {}};
  if (!row->editable()) return {EditStatus::NotEditable, {}};

  device_->Modified = true;
  window_.configurationModified();

  const bool offered = row->isCheck()
                           ? (text == row->checkedText() || text == row->uncheckedText())
                           : !(row->kind() == RowKind::Pick && row->listOnly()) || row->items().contains(text);
  // The row's own name: rule patterns are case-sensitive.
  const QString name = row->name();
  if (!offered) return refuseNotOffered(name, text);

  // The one boundary of every edit: a value the rule refuses, or a rule that
  // fails half way, leaves the memory image as it was before the edit, and
  // no exception goes past this point.
  TDevices& device = *device_;
  const int generation = generation_;
  const MemoryImage before = device.Image;
  auto fail = [&](const QString& refusal) -> EditResult {
    // A commit inside the rule could have closed the configuration.
    if (generation_ == generation) device.Image = before;
    return {EditStatus::Refused, refusal};
  };
  try {
    const SetResult result = builder_->SetParameter(name, text, device, *this);
    if (!result.accepted) return fail(result.refusal);
  } catch (const MapError& error) {
    return fail(refusal::notWritten(error.text()));
  } catch (const std::exception& error) {
    return fail(refusal::notWritten(QString::fromLocal8Bit(error.what())));
  } catch (...) {
    return fail(refusal::notWritten(QStringLiteral("Внутренняя ошибка программы.")));
  }
  // A commit inside the rule reaches the window; should that have closed the
  // inspector, the row is gone and there is nothing left to show.
  if (generation_ == generation) row->setText(text);
  return {EditStatus::Accepted, {}};
}

EditResult InspectorHost::refuseNotOffered(const QString& name, const QString& text) {
  // The rule runs on the device as usual but with a host that has no rows,
  // no window and its own refresh, and the memory image is put back after
  // it, so that nothing it writes, arms or locks outlives the trial.
  struct ImageRestore {
    TDevices& device;
    MemoryImage kept;
    ~ImageRestore() { device.Image = std::move(kept); }
  } restore{*device_, device_->Image};
  HeadlessInspectorWindow noWindow;
  InspectorHost trial(noWindow, clock_);
  SetResult result;
  try {
    result = builder_->SetParameter(name, text, *device_, trial);
  } catch (...) {
    // The row does not offer the value, whatever its rule would have done.
  }
  if (result.accepted || result.refusal.isEmpty()) return {EditStatus::Refused, refusal::wrongForm()};
  return {EditStatus::Refused, result.refusal};
}

void InspectorHost::closeInspector() {
  if (tree_) window_.inspectorClosing(*tree_);
  // The window stops its timer as the inspector closes; a refresh left armed
  // here would keep every later arming from starting it again.
  (void)refresh_.take();
  tree_.reset();
  ++generation_;
  builder_ = nullptr;
  device_ = nullptr;
}

void InspectorHost::runRefresh() {
  // Disarmed before the rules run, so an edit committed by a rule can arm
  // the next refresh instead of being lost.
  const int tag = refresh_.take();
  if (tag == 0) return;
  ++refreshRuns_;
  if (const RefreshRuleSet* rules = refreshRuleSet(tag))
    applyRefreshRules(*rules, tree_.get(), [this] { window_.commitPendingEdit(); });
}

bool InspectorHost::runRefreshIfDue(TimePoint now) {
  if (!refresh_.isDue(now)) return false;
  runRefresh();
  return true;
}

ParameterTree& InspectorHost::createInspector(TInsDevices& builder, TDevices& device) {
  closeInspector();
  tree_ = std::make_unique<ParameterTree>();
  tree_->beginUpdate();
  builder_ = &builder;
  device_ = &device;
  return *tree_;
}

void InspectorHost::showInspector() {
  if (!tree_) return;
  tree_->collapseAll();
  tree_->endUpdate();
  tree_->setShown(true);
  window_.inspectorShown(*tree_);
}

void InspectorHost::armRefresh(int tag) {
  const TimePoint t = now();
  if (refresh_.arm(tag, t)) window_.refreshArmed(refresh_.remaining(t));
}

}  // namespace quellor
