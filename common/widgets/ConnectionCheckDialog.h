#pragma once
// "Проверка подключения…": the connection check's lines in a window, the
// same lines quellor-cli check prints, each marked by its state, with the
// summary under them. "Проверить снова" runs the check again (after a cable
// was plugged in or a module loaded).
#include "ConnectionCheck.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;

namespace suite::connection {

class ConnectionCheckDialog : public QDialog {
  Q_OBJECT
 public:
  using Runner = std::function<CheckResult()>;
  // `runner` makes the check; the dialog runs it at once and on each "Проверить снова".
  explicit ConnectionCheckDialog(Runner runner, QWidget* parent = nullptr);

  // The lines on show, top to bottom, then the summary.
  QStringList shownLines() const;

 public Q_SLOTS:
  void recheck();

 private:
  Runner runner_;
  QListWidget* list_;
  QLabel* summary_;
};

// The check of this machine for the user running the program, in a modal dialog.
void showConnectionCheck(QWidget* parent);

}  // namespace suite::connection
