#pragma once
// The parameter report's table: one line per inspector row in display order,
// captions indented by five blanks per level, "-" before a category, check
// rows as "[X]" / "[  ]"; rows in category style (headers and disabled
// value rows) carry no value. The printed report and the command line share it.
#include <QString>

#include <vector>

namespace quellor {

class ParameterRow;
class ParameterTree;

struct ReportLine {
  const ParameterRow* row = nullptr;
  QString name;     // the row's name, at most 30 characters
  QString caption;  // indented caption, at most 100 characters
  QString result;   // value text, at most 60 characters; empty for a category
  bool category = false;
};

// Expands every category of the tree first, as the report does.
std::vector<ReportLine> fillReportTable(ParameterTree& tree);

}  // namespace quellor
