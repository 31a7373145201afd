#include "ReportLayout.h"

#include "ReportTexts.h"

namespace quellor {

namespace report {

namespace {
constexpr int kFirstDataTop = kHeaderTop + kHeaderHeight + kDataGap;
constexpr int kLaterHeaderTop = kTitleTop;  // the title's place on later pages
constexpr int kLaterDataTop = kLaterHeaderTop + kHeaderHeight + kDataGap;
}  // namespace

int firstPageCapacity() { return (kFooterTop - kFirstDataTop) / kDataHeight; }
int laterPageCapacity() { return (kFooterTop - kLaterDataTop) / kDataHeight; }

}  // namespace report

using namespace report;

QString singleLineText(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = u' ';
  return out;
}

namespace {

ReportItem item(ReportBand band, int x, int y, int w, int h, int pointSize, const QString& text, int line = -1) {
  ReportItem i;
  i.band = band;
  i.rect = QRect(x, y, w, h);
  i.pointSize = pointSize;
  i.text = singleLineText(text);
  i.line = line;
  return i;
}

void addHeader(ReportPage& page, int top) {
  page.items.push_back(item(ReportBand::PageHeader, 20, top, 372, kHeaderHeight, 10, kHeaderCaption));
  page.items.push_back(item(ReportBand::PageHeader, 392, top, 348, kHeaderHeight, 10, kHeaderValue));
}

void addFooter(ReportPage& page, int pages) {
  ReportItem footer = item(ReportBand::PageFooter, 556, kFooterTop, 180, kFooterHeight, 10,
                           footerText(page.number, pages));
  footer.alignRight = true;
  page.items.push_back(std::move(footer));
}

// Where the lines go: for each page, the index of its first line and how
// many it holds; the summary's page and top.
struct Plan {
  std::vector<std::pair<int, int>> pages;  // first line, count
  int summaryTop = 0;
};

Plan plan(int lineCount) {
  Plan p;
  int next = 0;
  int top = 0;
  bool first = true;
  // Every page until the lines are placed; at least one page.
  do {
    const int capacity = first ? firstPageCapacity() : laterPageCapacity();
    const int count = std::min(capacity, lineCount - next);
    p.pages.emplace_back(next, count);
    top = (first ? kHeaderTop + kHeaderHeight : kTitleTop + kHeaderHeight) + kDataGap + count * kDataHeight;
    next += count;
    first = false;
  } while (next < lineCount);
  if (top + kSummaryHeight > kFooterTop) {
    p.pages.emplace_back(lineCount, 0);
    top = kTitleTop + kHeaderHeight + kDataGap;
  }
  p.summaryTop = top;
  return p;
}

}  // namespace

ReportDocument layoutReport(ReportInput input) {
  ReportDocument doc;
  doc.lines = std::move(input.lines);
  doc.lineCount = static_cast<int>(doc.lines.size());
  const Plan p = plan(doc.lineCount);
  const int pages = static_cast<int>(p.pages.size());
  for (int n = 0; n < pages; ++n) {
    const auto [firstLine, count] = p.pages[static_cast<std::size_t>(n)];
    ReportPage page;
    page.number = n + 1;
    int headerTop = kTitleTop;
    if (n == 0) {
      page.items.push_back(item(ReportBand::Title, 20, kTitleTop, 96, 18, 10, kTitleText));
      page.items.push_back(item(ReportBand::Title, 128, kTitleTop, 328, 18, 10, input.typePribor));
      headerTop = kHeaderTop;
    }
    addHeader(page, headerTop);
    int top = headerTop + kHeaderHeight + kDataGap;
    for (int i = firstLine; i < firstLine + count; ++i) {
      const ReportLine& line = doc.lines[static_cast<std::size_t>(i)];
      // A caption stops where the value column starts, unless the line
      // has no value column to keep clear.
      const bool hasValue = !line.category;
      const int captionWidth = hasValue ? kValueLeft - kCaptionLeft : kCaptionWidth;
      page.items.push_back(item(ReportBand::MasterData, kCaptionLeft, top, captionWidth, kDataHeight, 8,
                                line.caption, i));
      if (hasValue)
        page.items.push_back(item(ReportBand::MasterData, kValueLeft, top, kValueWidth, kDataHeight, 8,
                                  line.result, i));
      top += kDataHeight;
    }
    if (count > 0) {
      page.firstLine = firstLine;
      page.lastLine = firstLine + count - 1;
    }
    if (n == pages - 1) {
      const int s = p.summaryTop;
      page.items.push_back(item(ReportBand::Summary, 20, s + 4, 156, 18, 10, kSummaryText));
      page.items.push_back(item(ReportBand::Summary, 184, s + 4, 68, 18, 10,
                                input.printedAt.toString(kDateFormat)));
      page.items.push_back(item(ReportBand::Summary, 260, s + 4, 68, 18, 10,
                                input.printedAt.toString(kTimeFormat)));
      page.items.push_back(item(ReportBand::Summary, 20, s + 28, 716, 14, 6, kImprint));
    }
    addFooter(page, pages);
    doc.pages.push_back(std::move(page));
  }
  return doc;
}

}  // namespace quellor
