#pragma once
// The row tree of the parameter inspector. Rows are kept in creation order
// and hang under their parent category in display order; the tree is walked
// depth first for the window, the report and the command line.
#include "ParameterRow.h"

#include <QHash>
#include <QStringView>

#include <deque>
#include <functional>
#include <vector>

namespace quellor {

class ParameterTree {
 public:
  using RowObserver = std::function<void(const ParameterRow&)>;
  using Visitor = std::function<void(const ParameterRow&, int depth)>;

  ParameterTree() = default;
  ParameterTree(const ParameterTree&) = delete;
  ParameterTree& operator=(const ParameterTree&) = delete;

  // Creates a row as the last child of parent (top level when parent is null).
  ParameterRow& add(ParameterRow* parent, RowFields fields);

  int rowCount() const { return static_cast<int>(rows_.size()); }
  // The row at a creation index.
  ParameterRow& row(int index) { return rows_.at(static_cast<std::size_t>(index)); }
  const ParameterRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  const std::vector<ParameterRow*>& topLevel() const { return topLevel_; }

  // The first row in creation order whose name equals name ignoring letter
  // case, or null.
  ParameterRow* find(QStringView name) const;

  // Depth first, each category directly followed by its contents; hidden
  // rows included.
  void forEachInDisplayOrder(const Visitor& visit) const;
  std::vector<const ParameterRow*> displayOrder() const;

  void collapseAll();
  void expandAll();

  // While updating, row changes are not reported (the rows are being built).
  void beginUpdate() { ++updating_; }
  void endUpdate();
  bool updating() const { return updating_ > 0; }
  // Whether the window shows the inspector; it is shown once it is built.
  bool shown() const { return shown_; }
  void setShown(bool shown) { shown_ = shown; }

  // Called after every change of a row's displayed state outside update mode.
  void setRowObserver(RowObserver observer) { observer_ = std::move(observer); }

 private:
  friend class ParameterRow;
  void rowChanged(const ParameterRow& row) const;
  void indexNewRows() const;

  std::deque<ParameterRow> rows_;
  std::vector<ParameterRow*> topLevel_;
  RowObserver observer_;
  int updating_ = 0;
  bool shown_ = false;
  // Folded names to the first row of that name; rows are indexed lazily.
  mutable QHash<QString, ParameterRow*> byName_;
  mutable int indexedRows_ = 0;
};

}  // namespace quellor
