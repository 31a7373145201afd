#include "InspectorHost.h"

#include "AllowedValues.h"
#include "Devices.h"
#include "InsDevices.h"
#include "MapError.h"
#include "RefreshRules.h"
#include "RefusalTexts.h"

#include <algorithm>
#include <exception>

namespace quellor {

InspectorHost::InspectorHost(InspectorWindow& window, Clock clock)
    : window_(window), clock_(clock ? std::move(clock) : Clock([] { return DependentRowRefresh::Clock::now(); })) {}

InspectorHost::~InspectorHost() {
  if (listener_) listener_->editHostDestroyed();
}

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
  const int generation = generation_;
  EditResult result;
  if (!offered) {
    result = refuseNotOffered(name, text);
  } else {
    struct Depth {
      int& depth;
      explicit Depth(int& d) : depth(d) { ++depth; }
      ~Depth() { --depth; }
    } depth{editDepth_};
    result = runEdit(*row, name, text);
  }
  // A refusal that only says the form is wrong also says what the row takes,
  // for every model alike; the row is still there unless a commit inside the
  // rule closed the inspector.
  if (result.status == EditStatus::Refused && generation_ == generation)
    result.refusal = withAllowedValues(result.refusal, *row, text);
  return result;
}

EditResult InspectorHost::runEdit(ParameterRow& row, const QString& name, const QString& text) {
  // The one boundary of every edit: a value the rule refuses, or a rule that
  // fails half way, leaves the memory image, the model's fields and the rows
  // as they were before the edit, and no exception goes past this point.
  TDevices& device = *device_;
  const int generation = generation_;
  const bool outermost = editDepth_ == 1;
  if (outermost) armedInEdit_ = 0;
  const EditSnapshot before(device, tree_.get());
  auto fail = [&](const QString& refusal) -> EditResult {
    // A commit inside the rule could have closed the configuration.
    if (generation_ == generation) restore(before);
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
  if (generation_ != generation) return {EditStatus::Accepted, {}};
  row.setText(text);
  return {EditStatus::Accepted, {}, outermost ? recordEdit(before, row) : nullptr};
}

std::shared_ptr<EditRecord> InspectorHost::recordEdit(const EditSnapshot& before, const ParameterRow& row) {
  std::shared_ptr<EditRecord> record = recordBetween(before, EditSnapshot(*device_, tree_.get()));
  if (record->empty()) return nullptr;
  record->rowName = row.name();
  record->caption = row.caption();
  record->refreshTag = armedInEdit_;
  record->inspector = generation_;
  if (refreshing_)
    for (const RowStateChange& c : record->rows) editedInRefresh_.push_back(c.index);
  // The refresh pending now follows this edit when the edit armed it or it
  // already followed an earlier edit; one armed by loading belongs to none.
  if (refresh_.armed() && (armedInEdit_ != 0 || refreshOwner_)) refreshOwner_ = record;
  if (listener_) listener_->editRecorded(record);
  return record;
}

void InspectorHost::restore(const EditSnapshot& before) {
  device_->Image = before.image;
  writeModelFields(*device_, before.fields);
  if (!tree_) return;
  for (const RowStateChange& c : rowChanges(before.rows, rowStates(tree_.get())))
    setRowState(tree_->row(c.index), c.before);
}

bool InspectorHost::apply(const EditRecord& record, bool forward) {
  if (!tree_ || !device_ || record.inspector != generation_) return false;
  device_->Modified = true;
  for (const ByteChange& c : record.bytes) {
    std::vector<std::uint8_t>& part = device_->Image.part(c.part);
    if (c.address >= 0 && static_cast<std::size_t>(c.address) < part.size())
      part[static_cast<std::size_t>(c.address)] = forward ? c.after : c.before;
  }
  ModelFieldValues fields;
  for (const FieldChange& c : record.fields) fields.push_back({c.name, forward ? c.after : c.before});
  writeModelFields(*device_, fields);
  for (const RowStateChange& c : record.rows)
    if (c.index < tree_->rowCount()) setRowState(tree_->row(c.index), forward ? c.after : c.before);
  // What the refresh changes from here on follows the history, not the
  // record of the last edit.
  refreshOwner_.reset();
  if (record.refreshTag != 0) armRefresh(record.refreshTag);
  window_.configurationModified();
  return true;
}

EditResult InspectorHost::refuseNotOffered(const QString& name, const QString& text) {
  // The rule runs on the device as usual but with a host that has no rows,
  // no window and its own refresh, and the memory image is put back after
  // it, so that nothing it writes, arms or locks outlives the trial.
  struct ImageRestore {
    TDevices& device;
    MemoryImage kept;
    ModelFieldValues fields;
    ~ImageRestore() {
      device.Image = std::move(kept);
      writeModelFields(device, fields);
    }
  } restore{*device_, device_->Image, readModelFields(*device_)};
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
  refreshOwner_.reset();
  tree_.reset();
  ++generation_;
  if (listener_) listener_->editRecordsInvalidated();
  builder_ = nullptr;
  device_ = nullptr;
}

void InspectorHost::runRefresh() {
  // Disarmed before the rules run, so an edit committed by a rule can arm
  // the next refresh instead of being lost.
  const int tag = refresh_.take();
  if (tag == 0) return;
  ++refreshRuns_;
  const RefreshRuleSet* rules = builder_ ? builder_->refreshRules(tag) : nullptr;
  if (!rules) return;
  // The rows the refresh changes belong to the record of the edit that it
  // follows, so that undoing the edit puts them back too; rows that an edit
  // committed by the refresh changed are in that edit's own record.
  std::shared_ptr<EditRecord> owner = std::move(refreshOwner_);
  const int generation = generation_;
  const std::vector<RowState> before = owner ? rowStates(tree_.get()) : std::vector<RowState>{};
  editedInRefresh_.clear();
  refreshing_ = true;
  applyRefreshRules(*rules, tree_.get(), [this] { window_.commitPendingEdit(); });
  refreshing_ = false;
  if (!owner || generation_ != generation) return;
  std::vector<RowStateChange> changes = rowChanges(before, rowStates(tree_.get()));
  std::erase_if(changes, [this](const RowStateChange& c) {
    return std::find(editedInRefresh_.begin(), editedInRefresh_.end(), c.index) != editedInRefresh_.end();
  });
  owner->addLaterRowChanges(changes);
  // Undoing the edit then re-arms the refresh that made these changes.
  if (!changes.empty() && owner->refreshTag == 0) owner->refreshTag = tag;
  if (listener_) listener_->editRecordAmended(owner);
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
  if (editDepth_ > 0) armedInEdit_ = tag;
  const TimePoint t = now();
  if (refresh_.arm(tag, t)) window_.refreshArmed(refresh_.remaining(t));
}

}  // namespace quellor
