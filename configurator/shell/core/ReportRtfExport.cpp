#include "ReportRtfExport.h"

#include "ReportTexts.h"

#include "core/Cp1251.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quellor {

using namespace report;

namespace {

constexpr double kTwipsPerPixel = 1440.0 / 96.0;
constexpr int kOrigin = 20;  // the form's first object sits at the margins' corner

int twips(double pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerPixel)); }

// One row of the table: the objects that share a top edge, left to right.
using Row = std::vector<const ReportItem*>;

std::map<int, Row> rowsOf(const ReportPage& page) {
  std::map<int, Row> rows;
  for (const ReportItem& item : page.items) rows[item.rect.y()].push_back(&item);
  for (auto& [top, row] : rows)
    std::sort(row.begin(), row.end(), [](const ReportItem* a, const ReportItem* b) { return a->rect.x() < b->rect.x(); });
  return rows;
}

// A cell's paragraph: its alignment, then the text in its font size.
QByteArray cell(const QByteArray& text, int pointSize, bool alignRight) {
  return QByteArray(alignRight ? "\\qr" : "\\ql") + "{\\f0\\fs" + QByteArray::number(pointSize * 2) + ' ' + text +
         "}\\cell";
}

QByteArray tableRow(const Row& row, ExportScale scale) {
  int height = 0;
  for (const ReportItem* item : row) height = std::max(height, item->rect.height());
  QByteArray defs = "\\trowd\\trgaph0\\trleft0\\trrh-" + QByteArray::number(twips(height * scale.y));
  QByteArray cells;
  int cursor = kOrigin;
  for (const ReportItem* item : row) {
    const int left = std::max(cursor, item->rect.x());
    const int right = item->rect.x() + item->rect.width();
    if (right <= left) continue;
    if (left > cursor) {  // the gap before the object: an empty cell
      defs += "\\cellx" + QByteArray::number(twips(left - kOrigin));
      cells += cell({}, item->pointSize, false);
    }
    defs += "\\clvertalc\\cellx" + QByteArray::number(twips(right - kOrigin));
    cells += cell(rtfEscaped(fitToField(item->text, item->rect.width(), scale.x)), item->pointSize, item->alignRight);
    cursor = right;
  }
  return defs + "\n\\pard\\plain\\intbl" + cells + "\\row\n";
}

// What opens every page's section: an empty paragraph exactly one point
// high. A section that opens directly with a table loses its page break in
// some word processors (LibreOffice Writer pulls the table's first row onto
// the previous page); a paragraph before the table keeps the break. The top
// margin is one point less, so the first row still stands at the top edge.
constexpr int kSectionLeadTwips = 20;

QByteArray sectionLead() {
  return "\\pard\\plain\\sl-" + QByteArray::number(kSectionLeadTwips) + "\\slmult0\\f0\\fs2\\par\n";
}

// Empty space of a given height between two rows.
QByteArray spacer(int pixels, ExportScale scale) {
  return "\\pard\\plain\\sl-" + QByteArray::number(std::max(1, twips(pixels * scale.y))) +
         "\\slmult0\\f0\\fs2\\par\n";
}

}  // namespace

QByteArray rtfEscaped(const QString& text) {
  QByteArray out;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u >= 0x20 && u < 0x7F) {
      out += static_cast<char>(u);
    } else if (u >= 0x80 && suite::isCp1251Encodable(QString(c))) {
      const auto byte = static_cast<unsigned char>(suite::encodeCp1251(QString(c)).at(0));
      out += "\\'" + QByteArray::number(byte, 16).rightJustified(2, '0');
    } else {
      out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "\\'3f";
    }
  }
  return out;
}

QByteArray reportRtfExport(const ReportDocument& doc, ExportScale scale) {
  const int paperWidth = twips(kPaperWidth);
  const int paperHeight = twips(kPaperHeight);
  const int left = twips(kMargin + kOrigin);
  const int top = left - kSectionLeadTwips;
  const int right = paperWidth - left - twips(kFormWidth - 2 * kOrigin);
  // Some room below the footer, so that a reader's rounding never pushes the
  // end of a page onto a page of its own.
  const int bottom = paperHeight - top - twips((kFooterTop + kFooterHeight - kOrigin) * scale.y) - 300;
  QByteArray out =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\\uc1\n"
      "{\\fonttbl{\\f0\\fswiss\\fcharset204 Liberation Sans{\\*\\falt Arial};}}\n"
      "{\\info{\\title " + rtfEscaped(kWindowTitle) + "}}\n"
      "\\paperw" + QByteArray::number(paperWidth) + "\\paperh" + QByteArray::number(paperHeight) +
      "\\margl" + QByteArray::number(left) + "\\margr" + QByteArray::number(right) +
      "\\margt" + QByteArray::number(top) + "\\margb" + QByteArray::number(std::max(0, bottom)) + "\n"
      "\\sectd\\sbkpage\n";
  for (const ReportPage& page : doc.pages) {
    if (page.number > 1) out += "\\sect\\sectd\\sbkpage\n";
    out += sectionLead();
    int bottomOfLast = kOrigin;
    for (const auto& [rowTop, row] : rowsOf(page)) {
      if (rowTop > bottomOfLast) out += spacer(rowTop - bottomOfLast, scale);
      out += tableRow(row, scale);
      int height = 0;
      for (const ReportItem* item : row) height = std::max(height, item->rect.height());
      bottomOfLast = rowTop + height;
    }
  }
  out += "\\pard\\plain\\f0\\fs2\\par\n}\n";
  return out;
}

}  // namespace quellor
