#pragma once
// The main window's side of the parameter inspector, without widgets: the
// inspector of the open configuration (its row tree), the builder and device
// it belongs to, the dependent-row refresh, and the edit path that the grid's
// validation and toggle events (or a command line) take.
//
// Typical use by the window and the command line:
//
//   InspectorHost host(window);
//   if (builders.at(i)->LoadParameters(host, *device) < 0) ...;  // rows built
//   host.inspector()->forEachInDisplayOrder(...);                 // show/print rows
//   EditResult r = host.edit(rowName, text);                      // an edit
//   ... timer armed through InspectorWindow::refreshArmed ... host.runRefresh();
//   host.undo(*r.record); host.redo(*r.record);                   // history
//   host.closeInspector();                                        // Close
#include "DependentRowRefresh.h"
#include "EditRecord.h"
#include "InspectorWindow.h"
#include "ParameterTree.h"

#include <QString>

#include <functional>
#include <memory>

namespace quellor {

class TDevices;
class TInsDevices;

enum class EditStatus {
  Accepted,     // written into the memory image; the row shows the value
  Refused,      // nothing written; refusal holds the text for the user
  NotEditable,  // category, read-only, disabled or hidden row: no editor opens on it
  NoSuchRow,
  NoInspector,  // no configuration is open
};

struct [[nodiscard]] EditResult {
  EditStatus status = EditStatus::Accepted;
  QString refusal;
  // What an accepted edit changed; null when it changed nothing, was not
  // accepted, or ran inside another edit (whose record holds it).
  std::shared_ptr<EditRecord> record = {};
  bool accepted() const { return status == EditStatus::Accepted; }
};

// Told about every record the host makes (the window's undo history).
class EditRecordListener {
 public:
  virtual ~EditRecordListener() = default;
  virtual void editRecorded(const std::shared_ptr<EditRecord>& record) = 0;
  // The refresh that followed the record's edit added its row changes (the
  // record may have become empty: the edit and the refresh ended where the
  // step began).
  virtual void editRecordAmended(const std::shared_ptr<EditRecord>& record) { (void)record; }
  // The inspector closed (Close, or New and Open replacing it): no record
  // made so far applies any more.
  virtual void editRecordsInvalidated() = 0;
  // The host is being destroyed; it must not be called any more.
  virtual void editHostDestroyed() {}
};

class InspectorHost {
 public:
  using TimePoint = DependentRowRefresh::TimePoint;
  using Clock = std::function<TimePoint()>;

  // clock defaults to the steady clock; tests pass their own.
  explicit InspectorHost(InspectorWindow& window, Clock clock = {});
  ~InspectorHost();
  InspectorHost(const InspectorHost&) = delete;
  InspectorHost& operator=(const InspectorHost&) = delete;

  InspectorWindow& window() { return window_; }
  TimePoint now() const { return clock_(); }

  // --- The open configuration's inspector --------------------------------
  ParameterTree* inspector() const { return tree_.get(); }
  TInsDevices* builder() const { return builder_; }
  TDevices* device() const { return device_; }

  // An edit of a row, found by name ignoring letter case. Only an editable
  // row takes a value; a list-only pick row takes only one of its items and a
  // check row only "1" or "0". Anything else is refused with the text the
  // row's rule gives it (a number out of the rule's range: "...в пределах
  // 1-30."), or as a wrong form when the rule itself would take it. A
  // wrong-form refusal says on a second line what the row takes, made from
  // the row's list, digit code or length (see AllowedValues).
  // The value goes to the builder's SetParameter under the row's own name;
  // when accepted, the row shows it. Accepted and refused values mark the
  // configuration modified, as any change in an editor does.
  // This is the one boundary of every edit: a refused value leaves the memory
  // image as it was, and a rule that throws (an address outside the image, a
  // row the inspector lacks) comes back as Refused with a text that says why,
  // the image, the model's fields and the rows put back as well.
  // An accepted edit that changed something yields a record of it (see
  // EditRecord), handed to the listener too; an edit inside another (a
  // rule that commits the pending editor) belongs to the outer one's record.
  EditResult edit(const QString& rowName, const QString& text);

  // --- Edit history ------------------------------------------------------
  // Applies a record of the open inspector backwards or forwards: its bytes,
  // fields and row states, the configuration marked modified and the
  // refresh re-armed as its edit armed it. A record of an inspector that
  // has been closed since is not applied; the answer says whether it was.
  bool undo(const EditRecord& record) { return apply(record, false); }
  bool redo(const EditRecord& record) { return apply(record, true); }
  // One listener at a time; null removes it.
  void setEditRecordListener(EditRecordListener* listener) { listener_ = listener; }

  // Destroys the inspector and all its rows and disarms the dependent-row
  // refresh (Close).
  void closeInspector();

  // --- Dependent-row refresh -----------------------------------------------
  const DependentRowRefresh& refresh() const { return refresh_; }
  // The window's timer fired: run the rule set of the armed tag and disarm.
  void runRefresh();
  // Runs the refresh when it is due at now; returns whether it ran.
  bool runRefreshIfDue(TimePoint now);
  // How many refreshes have run (for the window's and the tests' checks).
  int refreshRuns() const { return refreshRuns_; }

  // --- For the builders --------------------------------------------------
  // A new, hidden inspector in update mode for device, built by builder; an
  // existing inspector is destroyed first.
  ParameterTree& createInspector(TInsDevices& builder, TDevices& device);
  // All categories folded, update mode left, the inspector shown.
  void showInspector();
  void armRefresh(int tag);
  void commitPendingEdit() { window_.commitPendingEdit(); }

 private:
  // The refusal of a value the row does not offer: the rule runs on trial
  // and nothing of what it does is kept.
  EditResult refuseNotOffered(const QString& name, const QString& text);
  EditResult runEdit(ParameterRow& row, const QString& name, const QString& text);
  // Makes the record of an outermost edit that ended with the tree intact.
  std::shared_ptr<EditRecord> recordEdit(const EditSnapshot& before, const ParameterRow& row);
  void restore(const EditSnapshot& before);
  bool apply(const EditRecord& record, bool forward);

  InspectorWindow& window_;
  Clock clock_;
  std::unique_ptr<ParameterTree> tree_;
  TInsDevices* builder_ = nullptr;
  TDevices* device_ = nullptr;
  int generation_ = 0;  // changes whenever the inspector is destroyed
  DependentRowRefresh refresh_;
  int refreshRuns_ = 0;

  EditRecordListener* listener_ = nullptr;
  int editDepth_ = 0;     // edits running, an outer one and those inside it
  int armedInEdit_ = 0;   // the last refresh tag an edit armed
  bool refreshing_ = false;
  std::vector<int> editedInRefresh_;  // rows an edit changed while the refresh ran
  // The latest record while the refresh it is followed by is pending: the
  // refresh's row changes belong to it.
  std::shared_ptr<EditRecord> refreshOwner_;
};

}  // namespace quellor
