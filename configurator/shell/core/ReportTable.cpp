#include "ReportTable.h"

#include "ParameterTree.h"

namespace quellor {

std::vector<ReportLine> fillReportTable(ParameterTree& tree) {
  tree.expandAll();
  std::vector<ReportLine> lines;
  tree.forEachInDisplayOrder([&lines](const ParameterRow& row, int depth) {
    ReportLine line;
    line.row = &row;
    line.name = row.name().left(30);
    const QString indent(5 * depth, u' ');
    // The report goes by the category style, so a value row in its disabled
    // look prints as a header without a value, as on the original report.
    if (row.categoryStyle()) {
      line.caption = indent + u'-' + row.caption();
      line.category = true;
    } else if (row.isCheck()) {
      line.caption = indent + row.caption();
      line.result = row.text().toInt() != 0 ? QStringLiteral("[X]") : QStringLiteral("[  ]");
    } else {
      line.caption = indent + row.caption();
      line.result = row.text();
    }
    line.caption.truncate(100);
    line.result.truncate(60);
    lines.push_back(std::move(line));
  });
  return lines;
}

}  // namespace quellor
