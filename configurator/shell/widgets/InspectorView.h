#pragma once
// insMain, the parameter inspector on screen: a two-column tree over the
// row tree of the open configuration. Captions on the left, values on the
// right; categories fold; pick rows open a drop-down list, check rows toggle
// in place, text and masked rows open a line editor. Every value goes
// through the inspector host's edit path, which validates and stores it.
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

 private:
  void fill();
  void showRow(const ParameterRow& row);
  void itemChanged(QTreeWidgetItem* item, int column);

  InspectorHost& host_;
  ParameterTree& tree_;
  std::function<void(const QString&)> refusal_;
  std::vector<QTreeWidgetItem*> items_;  // by creation index
  bool updatingItems_ = false;
};

}  // namespace quellor
