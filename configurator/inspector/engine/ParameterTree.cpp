/*
 * Owns every row in a deque, whose elements stay in place as rows are appended, so parent, child
 * and name-index pointers remain valid. Name lookup indexes new rows lazily. Display order comes
 * from a stack-driven depth-first walk. Row changes reach the observer only outside update mode.
 */
#include "ParameterTree.h"

namespace quellor {

ParameterRow& ParameterTree::add(ParameterRow* parent, RowFields fields) {
  // The new row's index is the row count before it is appended, so indices run 0, 1, 2 in creation
  // order.
  ParameterRow& row = rows_.emplace_back(ParameterRow::Key{}, this, parent, rowCount(), std::move(fields));
  (parent ? parent->children_ : topLevel_).push_back(&row);
  return row;
}

void ParameterTree::indexNewRows() const {
  for (; indexedRows_ < rowCount(); ++indexedRows_) {
    const ParameterRow& r = rows_[static_cast<std::size_t>(indexedRows_)];
    // The first row of a name wins; later ones are never found by name.
    const QString key = r.name().toCaseFolded();
    if (!byName_.contains(key)) byName_.insert(key, const_cast<ParameterRow*>(&r));
  }
}

ParameterRow* ParameterTree::find(QStringView name) const {
  indexNewRows();
  // Indexing happens on each lookup, so rows added after an earlier find are still found.
  return byName_.value(name.toString().toCaseFolded(), nullptr);
}

void ParameterTree::forEachInDisplayOrder(const Visitor& visit) const {
  // Explicit stack of sibling lists, so depth is no limit.
  struct Level {
    const std::vector<ParameterRow*>* rows;
    std::size_t next;
  };
  std::vector<Level> stack{{&topLevel_, 0}};
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.rows->size()) {
      stack.pop_back();
      continue;
    }
    const ParameterRow* row = (*level.rows)[level.next++];
    // The depth passed is the stack height minus one: top-level rows get 0 and their children 1.
    visit(*row, static_cast<int>(stack.size()) - 1);
    if (!row->children().empty()) stack.push_back({&row->children(), 0});
  }
}

std::vector<const ParameterRow*> ParameterTree::displayOrder() const {
  std::vector<const ParameterRow*> order;
  order.reserve(rows_.size());
  forEachInDisplayOrder([&order](const ParameterRow& row, int) { order.push_back(&row); });
  return order;
}

void ParameterTree::collapseAll() {
  for (ParameterRow& row : rows_)
    if (row.isCategory()) row.setExpanded(false);
}

void ParameterTree::expandAll() {
  for (ParameterRow& row : rows_)
    if (row.isCategory()) row.setExpanded(true);
}

void ParameterTree::endUpdate() {
  // An endUpdate without a matching beginUpdate stops at zero instead of going negative.
  if (updating_ > 0) --updating_;
}

void ParameterTree::rowChanged(const ParameterRow& row) const {
  if (!updating() && observer_) observer_(row);
}

}  // namespace quellor
