// The report's text and rich-text exports: the character grid and its
// scales, Windows-1251 with CR LF, golden texts of the fixture and of a new
// Tarsel configuration, and the RTF read back by a real RTF reader (unrtf,
// installed by scripts/install-deps.sh).
#include "ReportTestSupport.h"

#include "core/Cp1251.h"
#include "core/ReportGrid.h"
#include "core/ReportLayout.h"
#include "core/ReportRtfExport.h"
#include "core/ReportTable.h"
#include "core/ReportTextExport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quellor {
namespace {

using namespace report;

ReportDocument fixtureReport() {
  ParameterTree tree;
  test::buildFixtureTree(tree);
  return layoutReport({fillReportTable(tree), QStringLiteral("Тарсель"), test::kPrintedAt});
}

// Lines of one page of the plain text, without their CR LF.
QStringList pageLines(const QString& text, int page) {
  QStringList lines = text.split(u'\f').at(page).split(QStringLiteral("\r\n"));
  lines.removeLast();  // after the last CR LF
  return lines;
}

// --- The grid -----------------------------------------------------------------

TEST(ReportGrid, FieldsHoldTheirWidthInCellsAtTheExportsScale) {
  struct Case {
    int width;
    double scale;
    int chars;
  };
  // 6-pixel cells: the caption field (372) and the value field (348) of a
  // data line, the model caption (328), at the text and the RTF scale.
  const Case cases[] = {{372, 1.0, 62}, {348, 1.0, 58}, {328, 1.0, 54}, {372, 1.3, 80},
                        {348, 1.3, 75}, {180, 1.3, 39}, {6, 1.0, 1},    {5, 1.0, 0}};
  for (const Case& c : cases) EXPECT_EQ(gridChars(c.width, c.scale), c.chars) << c.width << " x " << c.scale;
  EXPECT_EQ(gridColumn(20, 1.0), 0);
  EXPECT_EQ(gridColumn(392, 1.0), 62);
  EXPECT_EQ(gridColumn(392, 1.3), 81);
  EXPECT_EQ(gridRow(20, 1.0), 0);
  EXPECT_EQ(gridRow(100, 1.0), 4);
  EXPECT_EQ(gridRow(118, 1.0), 5);
  EXPECT_EQ(gridRow(952, 1.0), 52);
  EXPECT_EQ(fitToField(QStringLiteral("абвгдежз"), 30, 1.0), QStringLiteral("абвгд"));
}

// --- Plain text ----------------------------------------------------------------

TEST(ReportText, PagesOnTheGridInWindows1251WithCrLf) {
  const ReportDocument doc = fixtureReport();
  const QString text = reportPlainText(doc);
  const QByteArray bytes = reportTextExport(doc);
  // Byte for byte the Windows-1251 form of the text; only Ω has no byte.
  EXPECT_EQ(bytes, suite::encodeCp1251(text));
  EXPECT_TRUE(bytes.contains("\xcb\xe8\xf1\xf2 1 \xe8\xe7 2"));  // "Лист 1 из 2"
  EXPECT_TRUE(bytes.contains("?-\xec\xe5\xf2\xf0"));              // "Ω-метр"
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
  EXPECT_EQ(text.count(u'\f'), 1);  // two pages

  const QStringList first = pageLines(text, 0);
  EXPECT_EQ(first.at(0), QStringLiteral("Конфигуратор.     Тарсель"));
  EXPECT_EQ(first.at(3), QStringLiteral("Название параметра") + QString(44, u' ') + QStringLiteral("Значение"));
  EXPECT_EQ(first.at(4), QStringLiteral("-Параметры шлейфов"));
  EXPECT_EQ(first.at(9), QStringLiteral("     Свет") + QString(53, u' ') + QStringLiteral("[  ]"));
  // Cut to the fields (62 and 58 cells); the caption leaves a blank before
  // the value, the value is the last field of its line.
  EXPECT_EQ(first.at(12), (QStringLiteral("Очень длинное название параметра, ") + QString(80, u'Ш')).left(61) +
                              QStringLiteral(" 1"));
  EXPECT_EQ(first.at(13).mid(62), (QStringLiteral("Значение ") + QString(70, u'Ж')).left(58));
  EXPECT_EQ(first.at(14), QStringLiteral("Строка  с переводом") + QString(43, u' ') + QStringLiteral("a b"));
  // The footer ends where its field ends: column 89 + 30 cells.
  EXPECT_EQ(first.at(52), QString(119 - 11, u' ') + QStringLiteral("Лист 1 из 2"));
  EXPECT_EQ(first.size(), 53);

  const QStringList second = pageLines(text, 1);
  EXPECT_EQ(second.at(0), QStringLiteral("Название параметра") + QString(44, u' ') + QStringLiteral("Значение"));
  EXPECT_TRUE(second.contains(QStringLiteral("Время создания отчета:     05.03.2024   14:07:09")));
}

TEST(ReportText, GoldenTextsOfTheFixtureAndOfANewTarsel) {
  // Stored as UTF-8 with LF, the form a reviewer reads; the bytes are checked
  // against the text above.
  auto readable = [](const ReportDocument& doc) {
    return suite::decodeCp1251(reportTextExport(doc)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  };
  const QString fixture = readable(fixtureReport());
  EXPECT_EQ(fixture, test::golden(QStringLiteral("report-fixture.txt"), fixture));

  test::NewConfiguration config(ModelId::Tarsel);
  ASSERT_TRUE(config.loaded);
  const QString tarsel = readable(
      layoutReport({fillReportTable(config.tree()), config.device->Caption, test::kPrintedAt}));
  EXPECT_EQ(tarsel, test::golden(QStringLiteral("report-tarsel.txt"), tarsel));
}

// --- RTF ---------------------------------------------------------------------

TEST(ReportRtf, EscapesWhatRtfReservesAndWhatWindows1251Lacks) {
  const struct {
    const char* text;
    const char* rtf;
  } cases[] = {
      {"plain 1,2;3", "plain 1,2;3"},
      {"a\\b{c}d", "a\\\\b\\{c\\}d"},
      {"Лист", "\\'cb\\'e8\\'f1\\'f2"},
      {"№ «»", "\\'b9 \\'ab\\'bb"},
      {"Ω", "\\u937\\'3f"},
      {"\xef\xbf\xbd", "\\u-3\\'3f"},  // U+FFFD: a signed 16-bit number
  };
  for (const auto& c : cases) EXPECT_EQ(rtfEscaped(QString::fromUtf8(c.text)), QByteArray(c.rtf)) << c.text;
}

// What an RTF reader shows: unrtf's HTML, its tags dropped and its character
// references decoded, as words, and the number of table rows.
struct ReaderView {
  bool ran = false;
  QString error;
  QStringList words;
  int tableRows = 0;
};

ReaderView readWithUnrtf(const QByteArray& rtf) {
  ReaderView view;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.rtf"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size()) return view;
  file.close();
  QProcess unrtf;
  unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), path});
  if (!unrtf.waitForFinished(60000) || unrtf.exitStatus() != QProcess::NormalExit) {
    view.error = unrtf.errorString();
    return view;
  }
  view.ran = unrtf.exitCode() == 0;
  view.error = QString::fromLocal8Bit(unrtf.readAllStandardError());
  QString html = QString::fromUtf8(unrtf.readAllStandardOutput());
  const qsizetype body = html.indexOf(QStringLiteral("<body>"));
  html = html.mid(body < 0 ? 0 : body);
  view.tableRows = static_cast<int>(html.count(QStringLiteral("<tr>")));
  // Cells, rows and line breaks part words; font and other inline tags
  // may stand inside a word.
  html.replace(QRegularExpression(QStringLiteral("<(td|/td|tr|/tr|br|p|/p|table|/table|div|/div)\\b[^>]*>")),
               QStringLiteral(" "));
  html.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QString());
  static const std::map<QString, QString> named = {
      {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("lt"), QStringLiteral("<")},
      {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("quot"), QStringLiteral("\"")},
      {QStringLiteral("nbsp"), QStringLiteral(" ")}, {QStringLiteral("Omega"), QStringLiteral("Ω")},
      {QStringLiteral("laquo"), QStringLiteral("«")}, {QStringLiteral("raquo"), QStringLiteral("»")}};
  QString text;
  const QRegularExpression reference(QStringLiteral("&(#(\\d+)|[A-Za-z]+);"));
  qsizetype at = 0;
  for (auto m = reference.globalMatch(html); m.hasNext();) {
    const QRegularExpressionMatch r = m.next();
    text += html.mid(at, r.capturedStart() - at);
    if (!r.captured(2).isEmpty()) {
      text += QString::fromUcs4(std::u32string(1, static_cast<char32_t>(r.captured(2).toUInt())).data(), 1);
    } else {
      const auto it = named.find(r.captured(0).mid(1, r.capturedLength() - 2));
      text += it != named.end() ? it->second : r.captured(0);
    }
    at = r.capturedEnd();
  }
  text += html.mid(at);
  view.words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  return view;
}

// What the reader must show: every object's text, cut to its field at the
// RTF scale, page by page, row by row, left to right.
struct Expected {
  QStringList words;
  int tableRows = 0;
};

Expected expectedView(const ReportDocument& doc) {
  Expected e;
  for (const ReportPage& page : doc.pages) {
    std::map<int, std::map<int, QString>> rows;
    for (const ReportItem& i : page.items) rows[i.rect.y()][i.rect.x()] = fitToField(i.text, i.rect.width(), 1.3);
    e.tableRows += static_cast<int>(rows.size());
    for (const auto& [y, row] : rows)
      for (const auto& [x, text] : row) e.words += text.split(u' ', Qt::SkipEmptyParts);
  }
  return e;
}

// unrtf forgives a group closed too early and a row without its end, which
// a word processor may not: the document's structure is checked strictly
// here. One group holds everything; every table row ends with \row after
// as many \cell as it defines \cellx. Empty when sound.
QString structureProblem(const QByteArray& rtf) {
  if (!rtf.startsWith("{\\rtf1")) return QStringLiteral("no {\\rtf1 header");
  int depth = 0, cellx = 0, cells = 0;
  bool inRow = false;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (depth == 0 && i > 0 && !QChar(c).isSpace()) return QStringLiteral("text after the document's group at %1").arg(i);
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      --depth;
    } else if (c == '\\' && i + 1 < rtf.size()) {
      qsizetype j = i + 1;
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      const QByteArray word = rtf.mid(i + 1, j - i - 1);
      if (word.isEmpty()) {  // \{, \}, \\, \'hh, \*
        i += rtf[i + 1] == '\'' ? 3 : 1;
        continue;
      }
      if (word == "trowd") {
        if (inRow && cells > 0) return QStringLiteral("a row not ended before %1").arg(i);
        inRow = true;
        cellx = cells = 0;
      } else if (word == "cellx") {
        ++cellx;
      } else if (word == "cell") {
        ++cells;
      } else if (word == "row") {
        if (!inRow || cells != cellx) return QStringLiteral("a row of %1 cells for %2 at %3").arg(cells).arg(cellx).arg(i);
        inRow = false;
      }
      i = j - 1;
    }
  }
  if (depth != 0) return QStringLiteral("%1 groups open at the end").arg(depth);
  if (inRow) return QStringLiteral("the last row not ended");
  return {};
}

// The reader's view against the page model; empty when they agree.
QString disagreement(const QByteArray& rtf, const Expected& e) {
  if (const QString problem = structureProblem(rtf); !problem.isEmpty()) return problem;
  const ReaderView view = readWithUnrtf(rtf);
  if (!view.ran) return QStringLiteral("unrtf did not run (scripts/install-deps.sh installs it): ") + view.error;
  if (view.tableRows != e.tableRows) return QStringLiteral("table rows: %1, expected %2").arg(view.tableRows).arg(e.tableRows);
  for (qsizetype i = 0; i < std::max(view.words.size(), e.words.size()); ++i)
    if (view.words.value(i) != e.words.value(i))
      return QStringLiteral("word %1: \"%2\", expected \"%3\"").arg(i).arg(view.words.value(i), e.words.value(i));
  return {};
}

TEST(ReportRtf, ARealReaderShowsEveryObjectOfTheFixture) {
  const ReportDocument doc = fixtureReport();
  const QByteArray rtf = reportRtfExport(doc);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
  EXPECT_EQ(rtf.count("\\sect\\sectd"), 1);  // a section a page
  EXPECT_EQ(disagreement(rtf, expectedView(doc)), QString());
}

TEST(ReportRtf, ARealReaderShowsEveryObjectOfANewTarsel) {
  test::NewConfiguration config(ModelId::Tarsel);
  ASSERT_TRUE(config.loaded);
  const ReportDocument doc = layoutReport({fillReportTable(config.tree()), config.device->Caption, test::kPrintedAt});
  EXPECT_EQ(disagreement(reportRtfExport(doc), expectedView(doc)), QString());
}

TEST(ReportRtf, TheReaderCheckCatchesAMalformedDocument) {
  const ReportDocument doc = fixtureReport();
  const QByteArray good = reportRtfExport(doc);
  const Expected expected = expectedView(doc);
  const qsizetype special = good.indexOf("\\{x\\}");
  ASSERT_GT(special, 0);
  const struct {
    const char* what;
    QByteArray rtf;
  } broken[] = {
      {"cut off in the middle", good.left(good.size() / 2)},
      {"a brace left unescaped", QByteArray(good).replace(special, 5, "{x}")},
      {"a group closed too early", QByteArray(good).insert(good.indexOf("\\trowd"), "}")},
      {"a row not ended", QByteArray(good).replace(good.lastIndexOf("\\row"), 4, "")},
      {"a letter in another code page", QByteArray(good).replace("\\'d8", "\\'a8")},
  };
  for (const auto& b : broken) EXPECT_NE(disagreement(b.rtf, expected), QString()) << b.what;
}

}  // namespace
}  // namespace quellor
