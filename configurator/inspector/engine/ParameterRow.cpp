/*
 * Implements the row's state. The constructor only stores what ParameterTree::add passes, and the
 * kind name and check texts are derived from the kind. Each setter compares first and, only on a
 * real change, calls changed(); that forwards to the tree, which tells the observer unless the
 * tree is in update mode.
 */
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
  // Reached only for a value outside the enum; kind 7, for example, gives "kind-7".
  return QStringLiteral("kind-%1").arg(static_cast<int>(kind));
}

QString ParameterRow::checkedText() const { return isCheck() ? QStringLiteral("1") : QString(); }

QString ParameterRow::uncheckedText() const { return isCheck() ? QStringLiteral("0") : QString(); }

int ParameterRow::codeDigits() const {
  if (fields_.kind != RowKind::Mask) return 0;
  // The mask is the part before the first ";": "0" a digit that must be
  // typed, "9" one that may be; "!" only says how blanks are trimmed.
  const QString mask = fields_.editMask.section(u';', 0, 0);
  // For "0000;1;#" the mask part is "0000", giving 4; "!99" gives 2; "(000)" gives 0, because "("
  // is neither a digit place nor "!".
  int digits = 0;
  for (const QChar c : mask) {
    if (c == u'0' || c == u'9')
      ++digits;
    else if (c != u'!')
      return 0;
  }
  return digits;
}

int ParameterRow::depth() const {
  int depth = 0;
  // Counts the parents up to the top, so a row directly under a top-level category has depth 1.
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
