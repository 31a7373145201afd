#pragma once
// One named row of the parameter inspector: a category header or a value row
// (caption on the left, value on the right). Rows live in a ParameterTree,
// which fixes their place when they are created; afterwards only the
// displayed state changes (text, read-only, category style, visibility,
// folding), and every such change is reported to the tree's observer.
#include <QString>
#include <QStringList>

#include <vector>

namespace quellor {

class ParameterTree;

enum class RowKind {
  Category,  // header row: read-only, in category style, holds other rows
  Text,      // plain text value
  Pick,      // value chosen from a list of items
  Check,     // "1" (checked) or "0" (unchecked)
  Mask,      // fixed-format text with an edit mask
};

// The kind's name in text output ("category", "text", "pick", "check", "mask").
QString rowKindName(RowKind kind);

// Everything a row is built with.
struct RowFields {
  RowKind kind = RowKind::Text;
  QString name;
  QString caption;
  QString text;
  QStringList items;      // pick rows: offered texts, index order is the value order
  bool listOnly = false;  // pick rows: only an item can be chosen
  int dropDownRows = 0;   // pick rows: items visible in the open list
  QString editMask;       // masked rows
  int maxLength = 0;      // masked and text rows; 0 = no limit
  bool readOnly = false;
  bool categoryStyle = false;  // drawn as a header; on a value row this is the disabled look
  bool visible = true;
};

class ParameterRow {
  struct Key {
    explicit Key() = default;
  };

 public:
  // Rows are created by ParameterTree::add only.
  ParameterRow(Key, ParameterTree* tree, ParameterRow* parent, int index, RowFields fields);
  ParameterRow(const ParameterRow&) = delete;
  ParameterRow& operator=(const ParameterRow&) = delete;

  const QString& name() const { return fields_.name; }
  RowKind kind() const { return fields_.kind; }
  const QString& caption() const { return fields_.caption; }
  const QString& text() const { return fields_.text; }
  const QStringList& items() const { return fields_.items; }
  bool listOnly() const { return fields_.listOnly; }
  int dropDownRows() const { return fields_.dropDownRows; }
  // Check rows show "1" checked and "0" unchecked; other kinds have none.
  QString checkedText() const;
  QString uncheckedText() const;
  const QString& editMask() const { return fields_.editMask; }
  // A masked row whose mask is digit places only (a code such as "0000;1;#"):
  // how many digits it holds; 0 for any other row.
  int codeDigits() const;
  int maxLength() const { return fields_.maxLength; }
  bool readOnly() const { return fields_.readOnly; }
  bool categoryStyle() const { return fields_.categoryStyle; }
  bool visible() const { return fields_.visible; }
  // Categories start folded once the inspector is shown.
  bool expanded() const { return expanded_; }

  bool isCategory() const { return fields_.kind == RowKind::Category; }
  bool isCheck() const { return fields_.kind == RowKind::Check; }
  // A value row switched into category style: shown greyed, no editor opens.
  bool disabledLook() const { return fields_.categoryStyle && !isCategory(); }
  // An editor can open on the row: a visible value row, neither read-only
  // nor in category style.
  bool editable() const { return !isCategory() && !fields_.readOnly && !fields_.categoryStyle && fields_.visible; }

  ParameterRow* parent() const { return parent_; }
  const std::vector<ParameterRow*>& children() const { return children_; }
  // Position in creation order (the order of name lookups).
  int index() const { return index_; }
  // Number of categories above the row (0 for a top-level row).
  int depth() const;

  void setText(const QString& text);
  void setReadOnly(bool readOnly);
  void setCategoryStyle(bool categoryStyle);
  void setVisible(bool visible);
  void setExpanded(bool expanded);

 private:
  friend class ParameterTree;
  void changed();

  ParameterTree* tree_;
  ParameterRow* parent_;
  int index_;
  bool expanded_ = true;
  RowFields fields_;
  std::vector<ParameterRow*> children_;
};

}  // namespace quellor
