#include "TfrmSelectPort.h"

#include "LptPortSetting.h"
#include "PortKit.h"
#include "ScreenFit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quellor {

TfrmSelectPort::TfrmSelectPort(isp::PortKit& kit, isp::LptPortSetting& setting, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      kit_(kit),
      setting_(setting) {
  setObjectName(QStringLiteral("frmSelectPort"));
  setWindowTitle(QStringLiteral("Выберите порт подключения"));

  auto* gbxSelectPort = new QGroupBox(this);
  gbxSelectPort->setObjectName(QStringLiteral("gbxSelectPort"));
  edtSelectPort = new QComboBox;
  edtSelectPort->setObjectName(QStringLiteral("edtSelectPort"));
  edtSelectPort->setMinimumWidth(220);
  btnSelectPortOk = new QPushButton(QStringLiteral("OK"));
  btnSelectPortOk->setObjectName(QStringLiteral("btnSelectPortOk"));
  btnSelectPortOk->setDefault(true);
  btnSelectPortCancel = new QPushButton(QStringLiteral("Отмена"));
  btnSelectPortCancel->setObjectName(QStringLiteral("btnSelectPortCancel"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnSelectPortOk);
  buttons->addWidget(btnSelectPortCancel);
  auto* inner = new QVBoxLayout(gbxSelectPort);
  inner->addWidget(edtSelectPort);
  inner->addLayout(buttons);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(gbxSelectPort);
  connect(btnSelectPortOk, &QPushButton::clicked, this, &TfrmSelectPort::btnSelectPortOkClick);
  connect(btnSelectPortCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The list first: the dialog is as wide as its longest item.
  FormShow();
  setFixedSize(sizeHint());
  placeOnScreen(*this, size());
}

void TfrmSelectPort::FormShow() {
  edtSelectPort->clear();
  items_ = isp::cableItems(kit_, isp::offeredUsbCables(kit_));
  const int selected = isp::rememberedCableItem(items_, cable_.load(), setting_.number(), cable_.loadName());
  for (const isp::CableItem& item : items_) {
    edtSelectPort->addItem(item.text);
    if (item.missing) {
      QFont font = edtSelectPort->font();
      font.setItalic(true);
      edtSelectPort->setItemData(edtSelectPort->count() - 1, font, Qt::FontRole);
    }
  }
  edtSelectPort->setCurrentIndex(selected);
}

void TfrmSelectPort::btnSelectPortOkClick() {
  isp::acceptCableItem(items_, edtSelectPort->currentIndex(), setting_, cable_);
  accept();
}

int LPTSetting(isp::PortKit& kit, isp::LptPortSetting& setting, QWidget* parent) {
  TfrmSelectPort dialog(kit, setting, parent);
  return dialog.exec();
}

}  // namespace quellor
