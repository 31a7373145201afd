// The report's page model: computed pagination, the bands on every page,
// fields that keep their texts to themselves, and the golden page models of
// the fixture tree and of a new Tarsel configuration.
#include "ReportTestSupport.h"

#include "core/ReportLayout.h"
#include "core/ReportPageDump.h"
#include "core/ReportTable.h"
#include "core/ReportTexts.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest show a failing QString comparison as quoted UTF-8 text. It is found by
// argument-dependent lookup because QString is declared in the global namespace.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quellor {
namespace {

using namespace report;

// Builds count plain value lines: captions numbered from 1 ("Параметр 1"), results numbered from
// 0, every other field left at its default. With count 0 the vector is empty, and the layout still
// makes one page.
std::vector<ReportLine> valueLines(int count) {
  std::vector<ReportLine> lines(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    lines[static_cast<std::size_t>(i)].caption = QStringLiteral("Параметр %1").arg(i + 1);
    lines[static_cast<std::size_t>(i)].result = QString::number(i);
  }
  return lines;
}

// Every layout in this file uses the same model caption and the fixed time of printing, so the
// page model depends only on the lines given.
ReportDocument layout(std::vector<ReportLine> lines) {
  return layoutReport({std::move(lines), QStringLiteral("Тарсель"), test::kPrintedAt});
}

// Returns the first item of the band whose left edge is at x, or nullptr. The x picks the column:
// 20 for the left field, 128 for the title's model caption, 392 for the value header, 556 for the
// footer.
const ReportItem* find(const ReportPage& page, ReportBand band, int x) {
  for (const ReportItem& i : page.items)
    if (i.band == band && i.rect.x() == x) return &i;
  return nullptr;
}

// --- Pagination --------------------------------------------------------------

// The first page has room for 47 lines (100 to 946 above the footer at 952),
// later pages for 50 (40 to 940); the 42-pixel summary needs its top at 910
// or above, else it opens a page of its own.
struct PageCase {
  // How many plain lines valueLines builds for the case.
  int lines;
  std::vector<std::pair<int, int>> pages;  // first and last line (1-based), 0 for none
  // The expected top of the summary band; the summary's caption item is drawn 4 pixels below it.
  // For example, 45 lines on the first page end at 100 + 45 * 18 = 910, and the 42-pixel summary
  // then ends at 952, where the footer starts.
  int summaryTop;
};

// Traces the case of 96 lines: 47 go on the first page and 49 on the second, which end at 40 + 49
// * 18 = 922. That is below 910, so the summary goes alone to a third page with no lines and its
// top at 40. With 148 lines, the one line left over sits alone on the fourth page and the summary
// follows at 58.
const PageCase kPageCases[] = {
    {0, {{0, 0}}, 100},                                  // an empty tree: one page
    {1, {{1, 1}}, 118},                                  // Kestra's one row
    {45, {{1, 45}}, 910},                                // the summary just fits
    {46, {{1, 46}, {0, 0}}, 40},                         // ... and no more
    {47, {{1, 47}, {0, 0}}, 40},                         // a full first page
    {48, {{1, 47}, {48, 48}}, 58},
    {95, {{1, 47}, {48, 95}}, 904},
    {96, {{1, 47}, {48, 96}, {0, 0}}, 40},
    {97, {{1, 47}, {48, 97}, {0, 0}}, 40},               // a full second page
    {148, {{1, 47}, {48, 97}, {98, 147}, {148, 148}}, 58},
};

TEST(ReportLayout, APageTakesTheLinesThatFitBetweenItsHeaderAndFooter) {
  EXPECT_EQ(firstPageCapacity(), 47);
  EXPECT_EQ(laterPageCapacity(), 50);
  for (const PageCase& c : kPageCases) {
    SCOPED_TRACE(c.lines);
    const ReportDocument doc = layout(valueLines(c.lines));
    ASSERT_EQ(doc.pages.size(), c.pages.size());
    for (std::size_t p = 0; p < c.pages.size(); ++p) {
      // firstLine and lastLine are 0-based. A page without lines must therefore hold -1 in both to
      // match the table's 0.
      EXPECT_EQ(doc.pages[p].firstLine + 1, c.pages[p].first) << "page " << p + 1;
      EXPECT_EQ(doc.pages[p].lastLine + 1, c.pages[p].second) << "page " << p + 1;
    }
    const ReportItem* summary = find(doc.pages.back(), ReportBand::Summary, 20);
    ASSERT_TRUE(summary);
    // The summary caption item sits 4 pixels below its band's top, so 4 is taken off before
    // comparing with summaryTop.
    EXPECT_EQ(summary->rect.y() - 4, c.summaryTop);
  }
}

TEST(ReportLayout, EveryPageHasItsBandsInPlace) {
  // 148 lines give four pages, so the check covers a first page, two middle pages and a last page.
  const ReportDocument doc = layout(valueLines(148));
  const int pages = static_cast<int>(doc.pages.size());
  for (const ReportPage& page : doc.pages) {
    SCOPED_TRACE(page.number);
    const bool first = page.number == 1, last = page.number == pages;
    EXPECT_EQ(find(page, ReportBand::Title, 20) != nullptr, first);
    EXPECT_EQ(find(page, ReportBand::Summary, 20) != nullptr, last);
    const ReportItem* header = find(page, ReportBand::PageHeader, 20);
    ASSERT_TRUE(header);
    // On the first page the column header comes below the title at 80; on later pages it comes at
    // 20.
    EXPECT_EQ(header->rect.y(), first ? 80 : 20);
    EXPECT_EQ(header->text, kHeaderCaption);
    EXPECT_EQ(find(page, ReportBand::PageHeader, 392)->text, kHeaderValue);
    const ReportItem* footer = find(page, ReportBand::PageFooter, 556);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->rect, QRect(556, 952, 180, 18));
    EXPECT_EQ(footer->text, QStringLiteral("Лист %1 из %2").arg(page.number).arg(pages));
    // Data and summary stay between the header and the footer, one after
    // another, without overlapping.
    int bottom = header->rect.bottom() + 1;
    // bottom follows the lower edge of the last item in the left column. A caption at x 20 must
    // start at or below it. An item further right, such as a value, may share the row of the
    // caption before it, so it may start up to its own height above that edge. Every item must end
    // by 952, the footer's top.
    for (const ReportItem& i : page.items) {
      if (i.band != ReportBand::MasterData && i.band != ReportBand::Summary) continue;
      EXPECT_GE(i.rect.top(), bottom - (i.rect.x() == 20 ? 0 : i.rect.height()));
      EXPECT_LE(i.rect.bottom() + 1, 952);
      if (i.rect.x() == 20) bottom = i.rect.bottom() + 1;
    }
  }
  const ReportPage& first = doc.pages.front();
  EXPECT_EQ(find(first, ReportBand::Title, 20)->text, kTitleText);
  EXPECT_EQ(find(first, ReportBand::Title, 128)->text, QStringLiteral("Тарсель"));
  const ReportPage& last = doc.pages.back();
  EXPECT_EQ(find(last, ReportBand::Summary, 20)->text, kSummaryText);
  EXPECT_EQ(find(last, ReportBand::Summary, 184)->text, QStringLiteral("05.03.2024"));
  EXPECT_EQ(find(last, ReportBand::Summary, 260)->text, QStringLiteral("14:07:09"));
  // The imprint is placed 24 pixels below the summary caption's top and spans the page's 716-pixel
  // width at 6 points.
  const ReportItem& imprint = last.items[last.items.size() - 2];  // the footer comes last
  EXPECT_EQ(imprint.rect, QRect(20, find(last, ReportBand::Summary, 20)->rect.y() + 24, 716, 14));
  EXPECT_EQ(imprint.pointSize, 6);
  EXPECT_TRUE(imprint.text.startsWith(QStringLiteral("Система отчетов. Конфигуратор \"Вирона\".")));
}

// --- Fields ------------------------------------------------------------------

TEST(ReportLayout, ACaptionStopsAtTheValueColumnAndNoTextLeavesItsLine) {
  // Three lines give five data items: the category has only its caption, and each of the two value
  // lines has a caption and a value.
  std::vector<ReportLine> lines(3);
  lines[0].caption = QStringLiteral("-Категория с очень длинным названием");
  lines[0].category = true;
  lines[1].caption = QString(100, u'Ш');
  lines[1].result = QStringLiteral("Строка\r\nвторая\tи\x01");
  lines[2].caption = QStringLiteral("Пустое значение");
  const ReportDocument doc = layout(lines);
  std::vector<const ReportItem*> data;
  for (const ReportItem& i : doc.pages[0].items)
    if (i.band == ReportBand::MasterData) data.push_back(&i);
  ASSERT_EQ(data.size(), 5u);  // a category has no value field
  // A category's caption has no value beside it, so it runs to 704 instead of stopping at the
  // value column.
  EXPECT_EQ(data[0]->rect, QRect(20, 100, 684, 18));
  EXPECT_EQ(data[1]->rect, QRect(20, 118, 372, 18));  // up to the value at 392
  EXPECT_EQ(data[2]->rect, QRect(392, 118, 348, 18));
  // Each control character becomes one space: the two characters of CR LF make the double space,
  // and the tab and \x01 each make one space.
  EXPECT_EQ(data[2]->text, QStringLiteral("Строка  вторая и "));
  EXPECT_EQ(data[3]->rect.width(), 372);
  // An empty result still gets its value field, with empty text.
  EXPECT_EQ(data[4]->text, QString());
  for (const ReportItem* i : data) EXPECT_EQ(i->line, (i->rect.y() - 100) / 18);
}

// --- Golden page models ---------------------------------------------------

TEST(ReportLayout, TheFixtureTreeGivesItsGoldenPages) {
  ParameterTree tree;
  test::buildFixtureTree(tree);
  // The fixture has 61 visible lines, which the check below pins before the full dump is compared
  // with its golden file.
  const ReportDocument doc = layoutReport({fillReportTable(tree), QStringLiteral("Тарсель"), test::kPrintedAt});
  ASSERT_EQ(doc.lineCount, 61);
  const QString dump = reportPageDump(doc);
  EXPECT_EQ(dump, test::golden(QStringLiteral("report-fixture-pages.txt"), dump));
}

TEST(ReportLayout, ANewTarselConfigurationGivesItsGoldenOutline) {
  test::NewConfiguration config(ModelId::Tarsel);
  ASSERT_TRUE(config.loaded);
  // A configuration of more than 1500 lines is compared through the shorter outline dump instead
  // of the full per-item dump.
  const ReportDocument doc = layoutReport({fillReportTable(config.tree()), config.device->Caption, test::kPrintedAt});
  EXPECT_GT(doc.lineCount, 1500);
  const QString dump = reportOutlineDump(doc);
  EXPECT_EQ(dump, test::golden(QStringLiteral("report-tarsel-outline.txt"), dump));
}

TEST(ReportLayout, AnEmptyInspectorGivesOnePage) {
  // A new Kestra configuration fills the table with a single line, and its title carries the model
  // caption from the catalogue.
  test::NewConfiguration config(ModelId::Kestra);
  ASSERT_TRUE(config.loaded);
  const ReportDocument doc = layoutReport({fillReportTable(config.tree()), config.device->Caption, test::kPrintedAt});
  EXPECT_EQ(doc.lineCount, 1);
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(find(doc.pages[0], ReportBand::Title, 128)->text, QStringLiteral("Кестра"));
  EXPECT_EQ(find(doc.pages[0], ReportBand::PageFooter, 556)->text, QStringLiteral("Лист 1 из 1"));
}

}  // namespace
}  // namespace quellor
