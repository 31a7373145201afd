#pragma once
// The parameter report laid out on A4 portrait pages, without painting: every
// text object of every page with its place, size and font size in report
// pixels (1/96 inch). The preview, the printer, the PDF, the text and the
// rich-text export all draw or write from this one model, so they agree on
// what is on which page.
//
// Bands, as on the report form (x, width and font size fixed; y flows):
//   report title   first page only: "Конфигуратор." and the model's caption
//   page header    every page: "Название параметра", "Значение"
//   master data    one per report line, 18 pixels high
//   report summary after the last line: the time of printing and the imprint
//   page footer    every page, at the bottom: "Лист N из M"
// A page takes as many data lines as fit between its header and its footer;
// a summary that does not fit below the last line opens one more page.
#include "ReportTable.h"

#include <QDateTime>
#include <QRect>
#include <QString>

#include <vector>

namespace quellor {

namespace report {

// A4 at 96 pixels per inch.
inline constexpr double kPaperWidth = 210.0 / 25.4 * 96.0;
inline constexpr double kPaperHeight = 297.0 / 25.4 * 96.0;
// The bands span the form's width; the form sits centred on the paper, with
// the same margin above it.
inline constexpr int kFormWidth = 758;
inline constexpr double kMargin = (kPaperWidth - kFormWidth) / 2.0;

inline constexpr int kTitleTop = 20;
inline constexpr int kTitleHeight = 38;
inline constexpr int kHeaderTop = 80;  // first page; later pages start with it
inline constexpr int kHeaderHeight = 18;
inline constexpr int kDataGap = 2;     // between the page header and the first line
inline constexpr int kDataHeight = 18;
inline constexpr int kSummaryHeight = 42;
inline constexpr int kFooterTop = 952;
inline constexpr int kFooterHeight = 18;

// Columns of a data line: the caption column ends where the value begins,
// except on a line without a value (a category), whose caption may use the
// whole field.
inline constexpr int kCaptionLeft = 20;
inline constexpr int kCaptionWidth = 684;
inline constexpr int kValueLeft = 392;
inline constexpr int kValueWidth = 348;

// Data lines on the first page and on every later one.
int firstPageCapacity();
int laterPageCapacity();

}  // namespace report

enum class ReportBand { Title, PageHeader, MasterData, Summary, PageFooter };

struct ReportItem {
  ReportBand band = ReportBand::MasterData;
  QRect rect;           // report pixels, origin at the form's top left corner
  int pointSize = 10;   // the font's size in points
  bool alignRight = false;
  QString text;         // one line: control characters become blanks
  int line = -1;        // the report line of a data item, else -1
};

struct ReportPage {
  int number = 0;      // 1-based
  int firstLine = -1;  // the report lines on the page, or -1 when it has none
  int lastLine = -1;
  std::vector<ReportItem> items;  // in band order, left to right
};

struct ReportDocument {
  std::vector<ReportPage> pages;
  int lineCount = 0;
  // The line (index) of every data item points into this copy of the table.
  std::vector<ReportLine> lines;
};

struct ReportInput {
  std::vector<ReportLine> lines;  // the report table (fillReportTable)
  QString typePribor;             // the open model's caption
  QDateTime printedAt;            // shown in the summary
};

ReportDocument layoutReport(ReportInput input);

// The text of an item as it is placed: line breaks, tabs and other control
// characters become blanks, so a text never leaves its line.
QString singleLineText(const QString& text);

}  // namespace quellor
