#pragma once
// The About window: the program's version fields, the maker's web address
// and the change history.
#include <QDialog>

class QTextEdit;
class QTreeWidget;
class QLabel;

namespace quellor {

class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  QTreeWidget* lstAbout;
  QLabel* lblWebAddress;
  QTextEdit* edtNews;
};

}  // namespace quellor
