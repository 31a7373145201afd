#include "TfrmSelect.h"

#include "DevicePictures.h"

#include "DeviceCatalogue.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quellor {

TfrmSelect::TfrmSelect(const TDeviceCatalogue& catalogue, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSelect"));
  setWindowTitle(QStringLiteral("Выберите устройство"));
  setFixedSize(708, 211);

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* area = new QWidget;
  area->setFixedSize(700, 200);
  scroll->setWidget(area);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);

  cbxSelect = new QComboBox(area);
  cbxSelect->setObjectName(QStringLiteral("cbxSelect"));
  cbxSelect->setGeometry(32, 16, 641, 108);
  cbxSelect->setIconSize(QSize(100, 100));
  cbxSelect->setMaxVisibleItems(5);
  // The open list shows five models and scrolls, instead of covering the
  // screen as some styles would for a list without typing.
  cbxSelect->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  cbxSelect->setPlaceholderText(QStringLiteral("Выберите прибор…"));
  QFont font = cbxSelect->font();
  font.setPixelSize(21);
  cbxSelect->setFont(font);

  lblHint = new QLabel(QStringLiteral("Откройте список, выберите модель прибора и нажмите OK."), area);
  lblHint->setObjectName(QStringLiteral("lblHint"));
  lblHint->setGeometry(32, 124, 641, 18);
  lblHint->setAlignment(Qt::AlignCenter);

  btnOk = new QPushButton(QStringLiteral("OK"), area);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setGeometry(128, 144, 161, 41);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), area);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(440, 144, 161, 41);

  // FormCreate: OK off, then one item per catalogue object, so that the item
  // index is the catalogue index.
  btnOk->setEnabled(false);
  cbxSelect->clear();
  for (int i = 0; i < catalogue.count(); ++i) {
    cbxSelect->addItem(devicePicture(catalogue.at(i)->PictureIndex), catalogue.at(i)->Caption);
    cbxSelect->setItemData(i, catalogue.at(i)->Caption, Qt::ToolTipRole);
  }
  // Long captions wrap onto several lines in the open list.
  if (auto* list = qobject_cast<QListView*>(cbxSelect->view())) {
    list->setWordWrap(true);
    list->setTextElideMode(Qt::ElideNone);
    list->setUniformItemSizes(false);
  }
  cbxSelect->setCurrentIndex(-1);

  connect(cbxSelect, &QComboBox::currentIndexChanged, this, &TfrmSelect::cbxSelectChange);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmSelect::selectedIndex() const { return cbxSelect->currentIndex(); }

void TfrmSelect::cbxSelectChange() { btnOk->setEnabled(cbxSelect->currentIndex() >= 0); }

}  // namespace quellor
