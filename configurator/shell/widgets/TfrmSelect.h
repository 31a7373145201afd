#pragma once
// The model dialog: the 23 device models with their pictures, in catalogue
// order; OK only once a model is picked.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace quellor {

class TDeviceCatalogue;

class TfrmSelect : public QDialog {
  Q_OBJECT
 public:
  TfrmSelect(const TDeviceCatalogue& catalogue, QWidget* parent = nullptr);
  int selectedIndex() const;

  QComboBox* cbxSelect;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QLabel* lblHint;  // what to do

 private:
  void cbxSelectChange();
};

}  // namespace quellor
