/*
 * A group box that shows and edits the key list held by `ZoneProgramModel`: `ListBox1` mirrors
 * `model_.values().keys` beside the fixed row numbers in `ListBox2`. "Очистить", "Удалить" and the
 * keyboard-code entry each change the model first and then redraw through `showKeys`. `addKey`
 * takes its title and selection from the model's `KeyAddResult` and then calls `keyTaken`.
 * `setKeyContactMode` swaps the key-list controls for the two edge radio groups, which share the
 * same grid cells.
 */
#include "zones/KeyListPanel.h"

#include "ButtonGlyphs.h"
#include "core/PromptService.h"
#include "KeyList.h"
#include "KeyboardCode.h"
#include "ZoneProgramModel.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tx {
namespace {

QRadioButton* makeRadio(QWidget* parent, const char* name, const char16_t* caption) {
  auto* radio = new QRadioButton(QString::fromUtf16(caption), parent);
  radio->setObjectName(QLatin1String(name));
  return radio;
}

// Builds one titled group holding a closing/opening radio pair and hands both buttons back through
// the reference parameters; "При замыкании" starts checked, so a new group stands for the closing
// edge.
QGroupBox* makeEdgeGroup(QWidget* parent, const char16_t* title, QRadioButton*& onClose, const char* closeName,
                         QRadioButton*& onOpen, const char* openName) {
  auto* group = new QGroupBox(QString::fromUtf16(title), parent);
  auto* layout = new QHBoxLayout(group);
  onClose = makeRadio(group, closeName, u"При замыкании");
  onOpen = makeRadio(group, openName, u"При размыкании");
  onClose->setChecked(true);
  layout->addWidget(onClose);
  layout->addWidget(onOpen);
  layout->addStretch(1);
  return group;
}

}  // namespace

KeyListPanel::KeyListPanel(ZoneProgramModel& model, bool keyboardCode, suite::PromptService& prompt, QWidget* parent)
    : QGroupBox(QStringLiteral("Ключи iButton"), parent), model_(model), prompt_(prompt), keyboardCode_(keyboardCode) {
  setObjectName(QStringLiteral("KeyGroup"));
  auto* layout = new QGridLayout(this);
  layout->setHorizontalSpacing(4);

  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  ListBox2 = new QListWidget(this);
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  // The number column only labels the rows, so it is disabled and takes no selection.
  ListBox2->setEnabled(false);
  ListBox2->setFont(fixed);
  // Row numbers are zero-padded to two digits: key 1 shows as "01".
  for (int k = 1; k <= kMaxKeys; ++k) ListBox2->addItem(QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setFont(fixed);
  // All 16 rows at once, beside their numbers, without scrolling.
  const int rows = ListBox2->sizeHintForRow(0) * kMaxKeys + 2 * ListBox2->frameWidth() + 2;
  for (QListWidget* list : {ListBox1, ListBox2}) {
    // Both lists get the same height, so each key stays beside its number.
    list->setFixedHeight(rows);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  const QFontMetrics metrics(fixed);
  ListBox2->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("000")) + 2 * ListBox2->frameWidth() + 6);
  // The key column fits 16 fixed-width characters, plus its frame and a margin.
  ListBox1->setFixedWidth(metrics.horizontalAdvance(QString(16, u'0')) + 2 * ListBox1->frameWidth() + 14);
  layout->addWidget(ListBox2, 0, 0, 3, 1);
  layout->addWidget(ListBox1, 0, 1, 3, 1);

  BitBtn3 = new QPushButton(buttonGlyph(Glyph::Clear), QStringLiteral("Очистить"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn7 = new QPushButton(buttonGlyph(Glyph::Delete), QStringLiteral("Удалить"), this);
  BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
  layout->addWidget(BitBtn3, 0, 2);
  layout->addWidget(BitBtn7, 1, 2);

  KbdCode = new QLineEdit(QStringLiteral("5860"), this);
  KbdCode->setObjectName(QStringLiteral("KbdCode"));
  KbdCode->setFont(fixed);
  KbdCode->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("000000")) + 12);
  KbdCodeEnter = new QPushButton(buttonGlyph(Glyph::Enter), QStringLiteral("Код клавиатуры"), this);
  KbdCodeEnter->setObjectName(QStringLiteral("KbdCodeEnter"));
  auto* code = new QHBoxLayout;
  code->addWidget(KbdCode);
  code->addWidget(KbdCodeEnter, 1);
  layout->addLayout(code, 3, 0, 1, 3);
  // Without keyboard-code support, the code field and its button stay hidden in every mode.
  KbdCode->setVisible(keyboardCode);
  KbdCodeEnter->setVisible(keyboardCode);

  ArmGroup = makeEdgeGroup(this, u"Постановка", ArmWhenClose, "ArmWhenClose", ArmWhenOpen, "ArmWhenOpen");
  DisarmGroup = makeEdgeGroup(this, u"Снятие", DisarmWhenClose, "DisarmWhenClose", DisarmWhenOpen, "DisarmWhenOpen");
  // The key-contact choices take the place of the key list, which keeps its
  // room while hidden: switching between the two moves nothing and leaves
  // the window's size as it is.
  layout->addWidget(ArmGroup, 0, 0, 1, 3, Qt::AlignTop);
  layout->addWidget(DisarmGroup, 1, 0, 1, 3, Qt::AlignTop);
  // Row 2 absorbs any extra height, which keeps the buttons and radio groups at the top; column 1,
  // the key list, absorbs extra width.
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(1, 1);
  QList<QWidget*> switched{ListBox1, ListBox2, BitBtn3, BitBtn7, ArmGroup, DisarmGroup};
  // The code row keeps its space while hidden only when keyboard codes are supported; otherwise it
  // gives that space up.
  if (keyboardCode) switched << KbdCode << KbdCodeEnter;
  for (QWidget* w : switched) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }

  connect(BitBtn3, &QPushButton::clicked, this, &KeyListPanel::BitBtn3Click);
  connect(BitBtn7, &QPushButton::clicked, this, &KeyListPanel::BitBtn7Click);
  connect(ListBox1, &QListWidget::itemClicked, this, &KeyListPanel::ListBox1Click);
  connect(KbdCodeEnter, &QPushButton::clicked, this, &KeyListPanel::KbdCodeEnterClick);
  // The panel starts in key-reader mode.
  setKeyContactMode(false);
}

void KeyListPanel::setKeyContactMode(bool keyContact) {
  setTitle(keyContact ? QStringLiteral("Ключ-контакт") : QStringLiteral("Ключи iButton"));
  for (QWidget* w : std::initializer_list<QWidget*>{ListBox1, ListBox2, BitBtn3, BitBtn7}) w->setVisible(!keyContact);
  KbdCode->setVisible(!keyContact && keyboardCode_);
  KbdCodeEnter->setVisible(!keyContact && keyboardCode_);
  ArmGroup->setVisible(keyContact);
  DisarmGroup->setVisible(keyContact);
}

// Returns the model's list by value.
QStringList KeyListPanel::keys() const { return model_.values().keys; }

void KeyListPanel::showKeys() {
  const QStringList& keys = model_.values().keys;
  // The list is rebuilt only when its count or any item's text differs from the model, so a
  // redundant call keeps the current row and the selection.
  bool same = ListBox1->count() == keys.size();
  for (int i = 0; same && i < ListBox1->count(); ++i) same = ListBox1->item(i)->text() == keys[i];
  if (same) return;
  ListBox1->clear();
  ListBox1->addItems(keys);
}

void KeyListPanel::addKey(const QString& text) {
  const KeyAddResult result = model_.addKey(text);
  showKeys();
  // The model's result decides the title; the form's `showModel` restores the device title only
  // when the device changes.
  setTitle(result.title);
  // A negative `selected` leaves the current row as it is.
  if (result.selected >= 0) ListBox1->setCurrentRow(result.selected);
  // Called after every `addKey`, whatever the model made of the key.
  if (keyTaken) keyTaken();
}

void KeyListPanel::BitBtn3Click() {
  model_.clearKeys();
  showKeys();
}

void KeyListPanel::BitBtn7Click() {
  const int row = ListBox1->currentRow();
  // Only a current row that is also selected is deleted; a row that is merely current, with its
  // selection cleared, is left alone.
  if (row < 0 || !ListBox1->currentItem() || !ListBox1->currentItem()->isSelected()) return;
  // The row leaves the widget first and then the model; if the model drops that same row,
  // `showKeys` finds both equal and keeps the list unchanged.
  delete ListBox1->takeItem(row);
  model_.deleteKey(row);
  showKeys();
}

void KeyListPanel::ListBox1Click() {
  const QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  // The code field is filled only when the clicked key's text decodes as a keyboard code; any
  // other key leaves the field as it is.
  if (const std::optional<QString> code = keyboardCodeOfKeyText(item->text())) KbdCode->setText(*code);
}

void KeyListPanel::KbdCodeEnterClick() {
  const std::optional<QString> text = keyboardCodeKeyText(KbdCode->text());
  // A code that does not convert shows the format error and adds nothing.
  if (!text) {
    prompt_.error(keyboardCodeFormatError());
    return;
  }
  addKey(*text);
}

}  // namespace tx
