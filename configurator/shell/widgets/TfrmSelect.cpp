#include "TfrmSelect.h"

#include "DevicePictures.h"
#include "ScreenFit.h"

#include "DeviceCatalogue.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quellor {

TfrmSelect::TfrmSelect(const TDeviceCatalogue& catalogue, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSelect"));
  setWindowTitle(QStringLiteral("Выберите устройство"));

  // The form: the picture list, the hint under it and the two buttons. At
  // its full size (708×211) the list is 641×108 at 32,16 and the buttons
  // 161×41 at 128,144 and 440,144; on a smaller screen the list narrows and
  // below the form's smallest size the form scrolls.
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("frmSelectArea"));
  cbxSelect = new QComboBox;
  cbxSelect->setObjectName(QStringLiteral("cbxSelect"));
  cbxSelect->setIconSize(QSize(100, 100));
  cbxSelect->setFixedHeight(108);
  cbxSelect->setMinimumWidth(320);
  cbxSelect->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbxSelect->setMinimumContentsLength(12);
  cbxSelect->setMaxVisibleItems(5);
  // The open list shows five models and scrolls, instead of covering the
  // screen as some styles would for a list without typing.
  cbxSelect->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  cbxSelect->setPlaceholderText(QStringLiteral("Выберите прибор…"));
  QFont font = cbxSelect->font();
  font.setPixelSize(21);
  cbxSelect->setFont(font);

  lblHint = new QLabel(QStringLiteral("Откройте список, выберите модель прибора и нажмите OK."));
  lblHint->setObjectName(QStringLiteral("lblHint"));
  lblHint->setAlignment(Qt::AlignCenter);
  lblHint->setWordWrap(true);

  btnOk = new QPushButton(QStringLiteral("OK"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* button : {btnOk, btnCancel}) {
    button->setMinimumHeight(41);
    button->setMinimumWidth(100);
    button->setMaximumWidth(161);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  buttons->addStretch(96);
  buttons->addWidget(btnOk, 161);
  buttons->addStretch(151);
  buttons->addWidget(btnCancel, 161);
  buttons->addStretch(72);

  auto* form = new QVBoxLayout(area);
  form->setContentsMargins(32, 16, 35, 26);
  form->setSpacing(0);
  form->addWidget(cbxSelect);
  form->addWidget(lblHint);
  form->addSpacing(2);
  form->addLayout(buttons);

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("scbSelect"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // The list takes the keyboard, not the scroll box around it.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidget(area);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);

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

  // The list has the keyboard from the start: Alt+Down opens it at once.
  cbxSelect->setFocus();
  placeOnScreen(*this, QSize(708, 211));
}

int TfrmSelect::selectedIndex() const { return cbxSelect->currentIndex(); }

void TfrmSelect::cbxSelectChange() { btnOk->setEnabled(cbxSelect->currentIndex() >= 0); }

}  // namespace quellor
