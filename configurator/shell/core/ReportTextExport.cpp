#include "ReportTextExport.h"

#include "core/Cp1251.h"

#include <vector>

namespace quellor {

using namespace report;

namespace {

void place(QString& line, int column, const QString& text) {
  if (line.size() < column + text.size()) line = line.leftJustified(column + text.size(), u' ');
  line.replace(column, text.size(), text);
}

struct Placed {
  int row;
  int column;
  int chars;
  const ReportItem* item;
};

QString pageText(const ReportPage& page, ExportScale scale) {
  std::vector<Placed> placed;
  for (const ReportItem& item : page.items)
    placed.push_back({std::max(0, gridRow(item.rect.y(), scale.y)), std::max(0, gridColumn(item.rect.x(), scale.x)),
                      gridChars(item.rect.width(), scale.x), &item});
  std::vector<QString> rows;
  for (const Placed& p : placed) {
    // A left-aligned text leaves the last cell of its field blank when the
    // next field starts right there, so that a cut caption never runs into
    // the value beside it.
    int room = p.chars;
    for (const Placed& q : placed)
      if (!p.item->alignRight && q.row == p.row && q.column == p.column + p.chars) room = std::max(0, p.chars - 1);
    QString text = p.item->text.left(room);
    if (text.isEmpty()) continue;
    if (p.item->alignRight) text = text.rightJustified(p.chars, u' ');
    if (rows.size() <= static_cast<std::size_t>(p.row)) rows.resize(static_cast<std::size_t>(p.row) + 1);
    place(rows[static_cast<std::size_t>(p.row)], p.column, text);
  }
  QString out;
  for (const QString& row : rows) {
    qsizetype end = row.size();
    while (end > 0 && row.at(end - 1) == u' ') --end;
    out += row.left(end) + QStringLiteral("\r\n");
  }
  return out;
}

}  // namespace

QString reportPlainText(const ReportDocument& doc, ExportScale scale) {
  QString out;
  for (const ReportPage& page : doc.pages) {
    if (page.number > 1) out += u'\f';
    out += pageText(page, scale);
  }
  return out;
}

QByteArray reportTextExport(const ReportDocument& doc) { return suite::encodeCp1251(reportPlainText(doc)); }

}  // namespace quellor
