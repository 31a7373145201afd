#pragma once
// The main window's history of parameter edits: a QUndoStack over the edit
// records of the inspector host. Every record the host makes becomes a step;
// repeated edits of one row merge into one step, and a step that ends where
// it began is dropped. The history is cleared whenever the inspector closes
// (Close, New, Open). Undo and redo apply the record through the host, which
// marks the configuration modified and re-arms the dependent-row refresh.
//
// The two actions name the step: "Отменить: Шлейф №3", "Повторить: ...".
// Ctrl+Z stays the main window's "Закрыть", so undo is Alt+Backspace.
#include "InspectorHost.h"

#include <QObject>
#include <QUndoStack>

class QAction;

namespace quellor {

class EditHistory final : public QObject, public EditRecordListener {
  Q_OBJECT
 public:
  explicit EditHistory(QObject* parent = nullptr);
  ~EditHistory() override;

  // Follows host's edits from now on (null: none); the history starts empty.
  void attach(InspectorHost* host);
  InspectorHost* host() const { return host_; }

  QUndoStack& stack() { return stack_; }
  // "mnuUndo" (Alt+Backspace) and "mnuRedo" (Ctrl+Y, Ctrl+Shift+Z), enabled
  // when there is a step to undo or redo. They only signal; the window runs
  // them.
  QAction* undoAction() const { return undo_; }
  QAction* redoAction() const { return redo_; }

  // Sets the actions' texts and enabled state from the stack again (after
  // the window has held every action while a command ran).
  void refreshActions();

  void undo() { stack_.undo(); }
  void redo() { stack_.redo(); }

  // EditRecordListener
  void editRecorded(const std::shared_ptr<EditRecord>& record) override;
  void editRecordAmended(const std::shared_ptr<EditRecord>& record) override;
  void editRecordsInvalidated() override { stack_.clear(); }
  void editHostDestroyed() override;

 private:
  InspectorHost* host_ = nullptr;
  QUndoStack stack_;
  QAction* undo_;
  QAction* redo_;
};

}  // namespace quellor
