#include "ParameterRow.h"

#include "ParameterTree.h"

namespace quellor {

ParameterRow::ParameterRow(Key, ParameterTree* tree, ParameterRow* parent, int index, RowFields fields)
    : tree_(tree), parent_(parent), index_(index), fields_(std::move(fields)) {}

QString rowKindName(RowKind kind) {
  switch (kind) {
    case RowKind::Category: return QStringLiteral("category");
    case RowKind::Text: return QStringLiteral("text");
    case RowKind::Pick: return QStringLiteral("pick");
    case RowKind::Check: return QStringLiteral("check");
    case RowKind::Mask: return QStringLiteral("mask");
  }
  return QStringLiteral("kind-%1").arg(static_cast<int>(kind));
}

QString ParameterRow::checkedText() const { return isCheck() ? QStringLiteral("1") : QString(); }

QString ParameterRow::uncheckedText() const { return isCheck() ? QStringLiteral("0") : QString(); }

int ParameterRow::depth() const {
  int depth = 0;
  for (const ParameterRow* p = parent_; p; p = p->parent_) ++depth;
  return depth;
}

void ParameterRow::changed() { tree_->rowChanged(*this); }

void ParameterRow::setText(const QString& text) {
  if (fields_.text == text) return;
  fields_.text = text;
  changed();
}

void ParameterRow::setReadOnly(bool readOnly) {
  if (fields_.readOnly == readOnly) return;
  fields_.readOnly = readOnly;
  changed();
}

void ParameterRow::setCategoryStyle(bool categoryStyle) {
  if (fields_.categoryStyle == categoryStyle) return;
  fields_.categoryStyle = categoryStyle;
  changed();
}

void ParameterRow::setVisible(bool visible) {
  if (fields_.visible == visible) return;
  fields_.visible = visible;
  changed();
}

void ParameterRow::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  changed();
}

}  // namespace quellor
