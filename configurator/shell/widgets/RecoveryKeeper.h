#pragma once
// Keeps the recovery copy of the window's open configuration up to date: an
// edit of the document (or an undo or redo step) starts a short timer, and the copy is written when it runs out, so an edit itself never
// waits for the disk and the copy is at most a few seconds old. A document
// saved or closed has its copy removed. A copy that cannot be written is
// reported once, through `report`, and editing goes on.
#include "core/RecoveryStore.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace quellor {

class TDevices;

class RecoveryKeeper final : public QObject {
  Q_OBJECT
 public:
  // `openDevice` gives the open configuration's device (null: none).
  RecoveryKeeper(RecoveryStore& store, std::function<const TDevices*()> openDevice,
                 std::function<void(const QString&)> report, QObject* parent = nullptr);
  ~RecoveryKeeper() override;

  // An edit (or an undo or redo step) changed the open configuration.
  void documentEdited();
  // The window's state may have changed: a configuration saved, closed or
  // replaced by another has its copy removed.
  void documentChanged();
  // Writes the copy now when one is due (for tests and before a risky step).
  void writeNow();

  static constexpr int kDelayMs = 2000;

 private:
  RecoveryStore& store_;
  std::function<const TDevices*()> openDevice_;
  std::function<void(const QString&)> report_;
  QTimer timer_;
  const TDevices* edited_ = nullptr;  // the configuration edited since it was opened or saved
  bool reported_ = false;
};

}  // namespace quellor
