#pragma once
// The port dialog: the parallel ports with their base addresses, then the
// USB programming cables by name, and first a remembered one that is not
// there now (marked so; OK on it keeps it); OK stores the choice as the
// remembered port or cable.
#include "CableList.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QPushButton;

namespace quellor::isp {
class LptPortSetting;
class PortKit;
}  // namespace quellor::isp

namespace quellor {

class TfrmSelectPort : public QDialog {
  Q_OBJECT
 public:
  TfrmSelectPort(isp::PortKit& kit, isp::LptPortSetting& setting, QWidget* parent = nullptr);

  QComboBox* edtSelectPort;
  QPushButton* btnSelectPortOk;
  QPushButton* btnSelectPortCancel;

 private:
  void FormShow();
  void btnSelectPortOkClick();

  isp::PortKit& kit_;
  isp::LptPortSetting& setting_;
  isp::CableSetting cable_;
  std::vector<isp::CableItem> items_;
};

// LPTSetting: shows the dialog modally; returns its result.
int LPTSetting(isp::PortKit& kit, isp::LptPortSetting& setting, QWidget* parent);

}  // namespace quellor
