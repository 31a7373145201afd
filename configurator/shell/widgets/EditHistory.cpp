#include "EditHistory.h"

#include <QAction>
#include <QUndoCommand>

namespace quellor {

namespace {

const QString kUndo = QStringLiteral("Отменить");
const QString kRedo = QStringLiteral("Повторить");

// One step: the record of an edit (or of several edits of one row).
class EditCommand final : public QUndoCommand {
 public:
  EditCommand(EditHistory& history, std::shared_ptr<EditRecord> record)
      : QUndoCommand(record->caption), history_(history), record_(std::move(record)) {}

  int id() const override { return 1; }

  bool mergeWith(const QUndoCommand* other) override {
    const auto* later = dynamic_cast<const EditCommand*>(other);
    if (!later || later->record_->rowName.compare(record_->rowName, Qt::CaseInsensitive) != 0 ||
        later->record_->inspector != record_->inspector)
      return false;
    // The later record is the one the host may still add the refresh's
    // changes to, so it becomes the step's record.
    later->record_->mergeEarlier(*record_);
    record_ = later->record_;
    setObsolete(record_->empty());
    return true;
  }

  void redo() override {
    // The edit itself has already happened when the step is pushed.
    if (done_) {
      if (InspectorHost* host = history_.host()) host->redo(*record_);
    }
    done_ = true;
  }
  void undo() override {
    // A step that ended where it began leaves the stack when undone.
    if (record_->empty()) {
      setObsolete(true);
      return;
    }
    if (InspectorHost* host = history_.host()) host->undo(*record_);
  }

  const std::shared_ptr<EditRecord>& record() const { return record_; }

 private:
  EditHistory& history_;
  std::shared_ptr<EditRecord> record_;
  bool done_ = false;
};

}  // namespace

EditHistory::EditHistory(QObject* parent) : QObject(parent), stack_(this), undo_(new QAction(this)), redo_(new QAction(this)) {
  undo_->setObjectName(QStringLiteral("mnuUndo"));
  undo_->setShortcut(QKeySequence(QStringLiteral("Alt+Backspace")));
  redo_->setObjectName(QStringLiteral("mnuRedo"));
  redo_->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
  connect(&stack_, &QUndoStack::indexChanged, this, &EditHistory::refreshActions);
  connect(&stack_, &QUndoStack::cleanChanged, this, &EditHistory::refreshActions);
  refreshActions();
}

EditHistory::~EditHistory() {
  if (host_) host_->setEditRecordListener(nullptr);
}

void EditHistory::attach(InspectorHost* host) {
  if (host_) host_->setEditRecordListener(nullptr);
  stack_.clear();
  host_ = host;
  if (host_) host_->setEditRecordListener(this);
  refreshActions();
}

void EditHistory::editRecorded(const std::shared_ptr<EditRecord>& record) {
  if (!record || record->empty()) return;
  stack_.push(new EditCommand(*this, record));
  refreshActions();
}

void EditHistory::editRecordAmended(const std::shared_ptr<EditRecord>& record) {
  // The refresh after the last step took back what the step's edits still
  // showed: the step changes nothing any more and goes.
  if (!record->empty() || stack_.index() == 0 || stack_.index() != stack_.count()) return;
  const auto* top = dynamic_cast<const EditCommand*>(stack_.command(stack_.index() - 1));
  if (top && top->record() == record) stack_.undo();
}

void EditHistory::editHostDestroyed() {
  host_ = nullptr;
  stack_.clear();
}

void EditHistory::refreshActions() {
  auto named = [](const QString& verb, const QString& step) { return step.isEmpty() ? verb : verb + QStringLiteral(": ") + step; };
  undo_->setEnabled(stack_.canUndo());
  undo_->setText(named(kUndo, stack_.canUndo() ? stack_.undoText() : QString()));
  redo_->setEnabled(stack_.canRedo());
  redo_->setText(named(kRedo, stack_.canRedo() ? stack_.redoText() : QString()));
}

}  // namespace quellor
