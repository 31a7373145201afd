#include "InspectorView.h"

#include "InspectorHost.h"
#include "ParameterTree.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace quellor {

namespace {

constexpr int kRowIndexRole = Qt::UserRole + 1;

// A Delphi-style edit mask ("!99-99;1;_") as a Qt input mask: the part before
// the first ";" with the blank character given after the last ";".
QString qtInputMask(const QString& editMask) {
  if (editMask.isEmpty()) return {};
  const QStringList parts = editMask.split(u';');
  QString mask = parts.value(0);
  mask.remove(u'!');
  const QString blank = parts.size() >= 3 && !parts[2].isEmpty() ? parts[2].left(1) : QStringLiteral("_");
  return mask + u';' + blank;
}

// Opens the editor of a row by its kind and hands the value to the edit path.
class ValueDelegate final : public QStyledItemDelegate {
 public:
  explicit ValueDelegate(InspectorView& view) : QStyledItemDelegate(&view), view_(view) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const ParameterRow* row = rowAt(index);
    if (!row || !row->editable() || row->isCheck()) return nullptr;
    if (row->kind() == RowKind::Pick) {
      auto* box = new QComboBox(parent);
      box->addItems(row->items());
      // Typing is allowed in every list, so that a typed value that is not
      // an item reaches the edit path and is refused there with its text,
      // instead of the list silently jumping to the item typed last.
      box->setEditable(true);
      box->setInsertPolicy(QComboBox::NoInsert);
      if (row->dropDownRows() > 0) box->setMaxVisibleItems(row->dropDownRows());
      // A list with free typing into a fixed-length device field stops
      // at the field's length, as a text row does.
      if (row->maxLength() > 0) box->lineEdit()->setMaxLength(row->maxLength());
      return box;
    }
    auto* line = new QLineEdit(parent);
    if (row->maxLength() > 0) line->setMaxLength(row->maxLength());
    if (const int digits = row->codeDigits()) {
      // A digit code is edited as text that takes digits only, not through
      // an input mask: a mask types over the digit under the cursor and
      // shows its blanks, so a code typed over another mixes with it.
      line->setMaxLength(digits);
      line->setValidator(new QRegularExpressionValidator(
          QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), line));
    } else if (row->kind() == RowKind::Mask) {
      line->setInputMask(qtInputMask(row->editMask()));
    }
    return line;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const ParameterRow* row = rowAt(index);
    if (!row) return;
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      const int at = box->findText(row->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (at >= 0) {
        box->setCurrentIndex(at);
      } else if (!row->listOnly()) {
        box->setEditText(row->text());
      } else {
        // A shown value outside the items: the list opens on no item and
        // keeps showing the value until the user picks or types one.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        box->lineEdit()->setPlaceholderText(row->text());
      }
      // A key typed on the row replaces the value instead of adding to it.
      if (box->lineEdit()) box->lineEdit()->selectAll();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->setText(row->text());
      line->selectAll();
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const ParameterRow* row = rowAt(index);
    if (!row) return;
    QString text;
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      text = box->currentText();
      if (row->listOnly()) {
        if (text.isEmpty()) return;  // nothing picked or typed
        // An item typed in another letter case is that item.
        const int at = box->findText(text, Qt::MatchFixedString);
        if (at >= 0) text = box->itemText(at);
      }
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      text = line->text();
    }
    if (text == row->text()) return;  // nothing changed: no validation, no mark
    view_.applyEdit(*row, text);
  }

 private:
  const ParameterRow* rowAt(const QModelIndex& index) const { return view_.rowAt(index); }
  InspectorView& view_;
};

}  // namespace

InspectorView::InspectorView(InspectorHost& host, ParameterTree& tree, std::function<void(const QString&)> refusal,
                             QWidget* parent)
    : QTreeWidget(parent), host_(host), tree_(tree), refusal_(std::move(refusal)) {
  setObjectName(QStringLiteral("insMain"));
  setColumnCount(2);
  setHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setAlternatingRowColors(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setItemDelegateForColumn(1, new ValueDelegate(*this));
  header()->setStretchLastSection(true);
  header()->setSectionResizeMode(0, QHeaderView::Interactive);
  header()->setSectionsMovable(false);
  connect(header(), &QHeaderView::sectionResized, this, [this](int section) {
    if (section == 0 && !placingDivider_ && !updatingItems_) dividerMoved_ = true;
  });

  fill();
  connect(this, &QTreeWidget::itemChanged, this, &InspectorView::itemChanged);
  tree_.setRowObserver([this](const ParameterRow& row) { showRow(row); });
}

InspectorView::~InspectorView() { tree_.setRowObserver({}); }

void InspectorView::fill() {
  updatingItems_ = true;
  setUpdatesEnabled(false);
  items_.assign(static_cast<std::size_t>(tree_.rowCount()), nullptr);
  QList<QTreeWidgetItem*> top;
  std::function<void(const ParameterRow&, QTreeWidgetItem*)> add = [&](const ParameterRow& row,
                                                                       QTreeWidgetItem* parentItem) {
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem;
    item->setData(0, kRowIndexRole, row.index());
    items_[static_cast<std::size_t>(row.index())] = item;
    if (!parentItem) top << item;
    showRow(row);
    for (const ParameterRow* child : row.children()) add(*child, item);
  };
  for (const ParameterRow* row : tree_.topLevel()) add(*row, nullptr);
  addTopLevelItems(top);
  // Folding and hiding only after the items are in the view: an item that
  // is not in a view yet ignores both.
  for (int i = 0; i < tree_.rowCount(); ++i) {
    const ParameterRow& row = tree_.row(i);
    QTreeWidgetItem* item = items_[static_cast<std::size_t>(i)];
    item->setHidden(!row.visible());
    if (!row.children().empty()) item->setExpanded(row.expanded());
  }
  placeDivider();
  setUpdatesEnabled(true);
  updatingItems_ = false;
}

void InspectorView::showRow(const ParameterRow& row) {
  QTreeWidgetItem* item = itemOf(row);
  if (!item) return;
  const bool wasUpdating = updatingItems_;
  updatingItems_ = true;
  item->setText(0, row.caption());
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (row.isCheck()) {
    item->setText(1, QString());
    item->setCheckState(1, row.text() == row.checkedText() ? Qt::Checked : Qt::Unchecked);
    if (row.editable()) flags |= Qt::ItemIsUserCheckable;
  } else if (!row.isCategory()) {
    item->setText(1, row.text());
    if (row.editable()) flags |= Qt::ItemIsEditable;
  }
  item->setFlags(flags);

  const bool header = row.isCategory();
  QFont font = this->font();
  font.setBold(header);
  item->setFont(0, font);
  const QPalette pal = palette();
  const QBrush background = header ? pal.brush(QPalette::AlternateBase) : QBrush();
  item->setBackground(0, background);
  item->setBackground(1, background);
  // The disabled look: a value row in category style is greyed out.
  const QBrush foreground = row.disabledLook() || (row.readOnly() && !header)
                                ? pal.brush(QPalette::Disabled, QPalette::Text)
                                : pal.brush(QPalette::Active, QPalette::Text);
  item->setForeground(0, foreground);
  item->setForeground(1, foreground);
  item->setHidden(!row.visible());
  if (!row.children().empty() && tree_.shown() && item->isExpanded() != row.expanded())
    item->setExpanded(row.expanded());
  updatingItems_ = wasUpdating;
}

QTreeWidgetItem* InspectorView::itemOf(const ParameterRow& row) const {
  const auto i = static_cast<std::size_t>(row.index());
  return i < items_.size() ? items_[i] : nullptr;
}

const ParameterRow* InspectorView::rowOf(const QTreeWidgetItem* item) const {
  return item ? rowAt(indexFromItem(item)) : nullptr;
}

const ParameterRow* InspectorView::rowAt(const QModelIndex& modelIndex) const {
  bool ok = false;
  const int index = modelIndex.siblingAtColumn(0).data(kRowIndexRole).toInt(&ok);
  if (!ok || index < 0 || index >= tree_.rowCount()) return nullptr;
  return &tree_.row(index);
}

bool InspectorView::applyEdit(const ParameterRow& row, const QString& text) {
  const QString name = row.name();
  const EditResult result = host_.edit(name, text);
  if (result.status == EditStatus::Refused) {
    if (refusal_) refusal_(result.refusal);
    if (ParameterRow* still = tree_.find(name)) showRow(*still);  // the old value stays
    return false;
  }
  return result.accepted();
}

void InspectorView::itemChanged(QTreeWidgetItem* item, int column) {
  if (updatingItems_ || column != 1) return;
  const ParameterRow* row = rowOf(item);
  if (!row || !row->isCheck()) return;
  const QString text = item->checkState(1) == Qt::Checked ? row->checkedText() : row->uncheckedText();
  if (text == row->text()) return;
  // Check rows are written at once; the value shown always follows the row.
  if (!applyEdit(*row, text)) showRow(*row);
}

void InspectorView::placeDivider() {
  if (dividerMoved_) return;
  placingDivider_ = true;
  setColumnWidth(0, std::max(viewport()->width() / 2, 1));
  placingDivider_ = false;
}

void InspectorView::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  placeDivider();
}

bool InspectorView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Every edit is an edit of the value: a key typed or F2 pressed on the
  // caption opens the value's editor, never one on the caption.
  if (index.isValid() && index.column() == 0)
    return QTreeWidget::edit(index.siblingAtColumn(1), trigger, event);
  return QTreeWidget::edit(index, trigger, event);
}

bool InspectorView::openValueEditor(QTreeWidgetItem* item) {
  const ParameterRow* row = rowOf(item);
  if (!row || !row->editable() || row->isCheck()) return false;
  const QModelIndex value = indexFromItem(item, 1);
  setCurrentIndex(value);
  return QTreeWidget::edit(value, AllEditTriggers, nullptr) && editorOpen();
}

void InspectorView::keyPressEvent(QKeyEvent* event) {
  QTreeWidgetItem* item = currentItem();
  const ParameterRow* row = rowOf(item);
  if (editorOpen() || !row) {
    QTreeWidget::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  const bool altDown = key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
  const bool opens = key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  if (!opens && !altDown) {
    QTreeWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  if (!row->children().empty() && !altDown && key != Qt::Key_F2) {
    item->setExpanded(!item->isExpanded());
  } else if (row->isCheck()) {
    if (row->editable() && !altDown)
      item->setCheckState(1, item->checkState(1) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  } else if (openValueEditor(item) && altDown) {
    if (auto* box = qobject_cast<QComboBox*>(indexWidget(indexFromItem(item, 1)))) box->showPopup();
  }
}

QString InspectorView::cutTextAt(const QPoint& viewportPos) const {
  const QModelIndex index = indexAt(viewportPos);
  const QTreeWidgetItem* item = itemFromIndex(index);
  if (!item) return {};
  const int column = index.column();
  const QString text = item->text(column);
  if (text.isEmpty()) return {};
  const QRect rect = visualRect(index);
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  const int needed = QFontMetrics(item->font(column)).horizontalAdvance(text) + 2 * margin;
  return needed > rect.width() ? text : QString();
}

bool InspectorView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = cutTextAt(help->pos());
    if (text.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), text, viewport(), visualRect(indexAt(help->pos())));
    return true;
  }
  return QTreeWidget::viewportEvent(event);
}

void InspectorView::commitPendingEdit() {
  if (!editorOpen()) return;
  QWidget* editor = indexWidget(currentIndex());
  if (editor) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

}  // namespace quellor
