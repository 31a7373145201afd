#pragma once
// insMain, the parameter inspector on screen: a two-column tree over the
// row tree of the open configuration. Captions on the left, values on the
// right; categories fold; pick rows open a drop-down list, check rows toggle
// in place, text and masked rows open a line editor (a digit code's editor
// takes digits only and inserts them, as any text field does). Every value
// goes through the inspector host's edit path, which validates and stores it.
//
// The divider between the columns sits at half the width and follows the
// view's size until the user drags it. A caption or value cut by its column
// shows in full as a tooltip. From the keyboard: arrows move between rows,
// typing starts an edit of the value, F2, Enter and Space open the editor
// (or toggle a check row, fold a category), Alt+Down opens a pick list,
// Escape cancels the edit.
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace quellor {

class InspectorHost;
class ParameterRow;
class ParameterTree;

class InspectorView : public QTreeWidget {
  Q_OBJECT
 public:
  // refusal: shows the text of a refused value to the user.
  InspectorView(InspectorHost& host, ParameterTree& tree, std::function<void(const QString&)> refusal,
                QWidget* parent = nullptr);
  ~InspectorView() override;

  // Closes an open editor and posts its value.
  void commitPendingEdit();
  bool editorOpen() const { return state() == QAbstractItemView::EditingState; }

  QTreeWidgetItem* itemOf(const ParameterRow& row) const;
  const ParameterRow* rowOf(const QTreeWidgetItem* item) const;
  const ParameterRow* rowAt(const QModelIndex& index) const;

  // The edit path of one row: validates, stores, shows a refusal. Returns
  // whether the value was taken.
  bool applyEdit(const ParameterRow& row, const QString& text);

  // The full text of a cut caption or value under a viewport point, or empty
  // when the text there fits its column.
  QString cutTextAt(const QPoint& viewportPos) const;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void placeDivider();
  bool openValueEditor(QTreeWidgetItem* item);
  void fill();
  void showRow(const ParameterRow& row);
  void itemChanged(QTreeWidgetItem* item, int column);

  InspectorHost& host_;
  ParameterTree& tree_;
  std::function<void(const QString&)> refusal_;
  std::vector<QTreeWidgetItem*> items_;  // by creation index
  bool updatingItems_ = false;
  bool placingDivider_ = false;
  bool dividerMoved_ = false;  // the user has dragged the divider
};

}  // namespace quellor
