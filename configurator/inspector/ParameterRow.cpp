#include "ParameterRow.h"

#include "ParameterTree.h"

namespace quellor {

ParameterRow::ParameterRow(Key, ParameterTree* tree, ParameterRow* parent, int index, RowSpec spec)
    : tree_(tree), parent_(parent), index_(index), spec_(std::move(spec)) {}

QString ParameterRow::checkedText() const { return isCheck() ? QStringLiteral("1") : QString(); }

QString ParameterRow::uncheckedText() const { return isCheck() ? QStringLiteral("0") : QString(); }

int ParameterRow::depth() const {
  int depth = 0;
  for (const ParameterRow* p = parent_; p; p = p->parent_) ++depth;
  return depth;
}

void ParameterRow::changed() { tree_->rowChanged(*this); }

void ParameterRow::setText(const QString& text) {
  if (spec_.text == text) return;
  spec_.text = text;
  changed();
}

void ParameterRow::setReadOnly(bool readOnly) {
  if (spec_.readOnly == readOnly) return;
  spec_.readOnly = readOnly;
  changed();
}

void ParameterRow::setCategoryStyle(bool categoryStyle) {
  if (spec_.categoryStyle == categoryStyle) return;
  spec_.categoryStyle = categoryStyle;
  changed();
}

void ParameterRow::setVisible(bool visible) {
  if (spec_.visible == visible) return;
  spec_.visible = visible;
  changed();
}

void ParameterRow::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  changed();
}

}  // namespace quellor
