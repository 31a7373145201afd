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
//   host.closeInspector();                                        // Close
#include "DependentRowRefresh.h"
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
  bool accepted() const { return status == EditStatus::Accepted; }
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
  // 1-30."), or as a wrong form when the rule itself would take it.
  // The value goes to the builder's SetParameter under the row's own name;
  // when accepted, the row shows it. Accepted and refused values mark the
  // configuration modified, as any change in an editor does.
  // This is the one boundary of every edit: a refused value leaves the memory
  // image as it was, and a rule that throws (an address outside the image, a
  // row the inspector lacks) comes back as Refused with a text that says why,
  // the image put back as well.
  EditResult edit(const QString& rowName, const QString& text);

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

  InspectorWindow& window_;
  Clock clock_;
  std::unique_ptr<ParameterTree> tree_;
  TInsDevices* builder_ = nullptr;
  TDevices* device_ = nullptr;
  int generation_ = 0;  // changes whenever the inspector is destroyed
  DependentRowRefresh refresh_;
  int refreshRuns_ = 0;
};

}  // namespace quellor
