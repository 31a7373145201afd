#pragma once
// A plain-text dump of an inspector's row tree: one line per row in display
// order, so that two trees compare with a line diff. Used for the golden
// files of the tests and by tools that print a tree.
//
// Line format (indented by two spaces per depth):
//
//   <name> <kind> "<caption>"                                   category
//   <name> <kind> "<caption>" = "<shown value>" [details] [flags] value row
//
// kind is category, text, pick, check or mask. Details: pick rows give
// "items=N" with the first and last item, "list-only" and "drop-down=N";
// masked rows "mask=..."; rows with a length limit "max-length=N".
// Flags: read-only, hidden, disabled (a value row in category style); a
// category is read-only and in category style by nature, so it is flagged
// only when it is not ("editable", "plain"). Texts are quoted with
// backslash escapes for the quote, the backslash and control characters.
#include <QString>

namespace quellor {

class ParameterRow;
class ParameterTree;

// The line of one row at a depth, without the line break.
QString treeDumpLine(const ParameterRow& row, int depth);

// Every row of the tree, hidden ones included, each line ended by '\n'.
QString treeDump(const ParameterTree& tree);

}  // namespace quellor
