// The report's RTF export opened by a real word processor: LibreOffice
// Writer (libreoffice-writer-nogui, installed by scripts/install-deps.sh)
// converts it to PDF without a display, and pdftotext reads the PDF back
// page by page. Every page of the report must stay one page in the word
// processor: the page's first row at its top ("Название параметра ..." on
// every page after the first), its own lines in between and its
// "Лист N из M" last.
//
// Writer runs with a profile and a home folder of its own in a temporary
// folder, so that parallel runs, a missing or read-only home and an office
// suite the user has open do not meet. It is an outside program: under the
// sanitizer build only this test program is instrumented.
#include "ReportTestSupport.h"

#include "core/ReportGrid.h"
#include "core/ReportLayout.h"
#include "core/ReportRtfExport.h"
#include "core/ReportTable.h"
#include "core/ReportTexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quellor {
namespace {

using namespace report;

// Generous: a first start sets up the profile, and CI machines and the
// sanitizer run may be slow and busy.
constexpr int kOfficeTimeoutMs = 300000;
constexpr int kReaderTimeoutMs = 60000;

struct Run {
  bool ok = false;
  QString output;
  QString error;
};

Run run(const QString& program, const QStringList& args, int timeoutMs,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  Run r;
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(program, args);
  if (!process.waitForFinished(timeoutMs)) {
    r.error = program + QStringLiteral(": ") + process.errorString();
    process.kill();
    process.waitForFinished(5000);
    return r;
  }
  r.output = QString::fromUtf8(process.readAllStandardOutput());
  r.error = QString::fromLocal8Bit(process.readAllStandardError());
  r.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (!r.ok) r.error = program + QStringLiteral(" failed: ") + r.error;
  return r;
}

// A page's lines as a reader sees them: blanks collapsed, empty lines dropped.
QStringList readableLines(const QString& text) {
  QStringList lines;
  for (const QString& line : text.split(u'\n')) {
    const QString simple = line.simplified();
    if (!simple.isEmpty()) lines += simple;
  }
  return lines;
}

// The PDF Writer makes of the RTF, one entry per page.
struct Printed {
  QString error;
  std::vector<QStringList> pages;
};

Printed printWithWriter(const QByteArray& rtf) {
  Printed printed;
  QTemporaryDir dir;
  const QString rtfPath = dir.filePath(QStringLiteral("report.rtf"));
  const QString pdfPath = dir.filePath(QStringLiteral("report.pdf"));
  const QString home = dir.filePath(QStringLiteral("home"));
  QFile file(rtfPath);
  if (!dir.isValid() || !QDir().mkpath(home) || !file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size()) {
    printed.error = QStringLiteral("cannot write the RTF to a temporary folder");
    return printed;
  }
  file.close();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home);
  const Run office = run(QStringLiteral("soffice"),
                         {QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                          QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                          dir.path(), rtfPath},
                         kOfficeTimeoutMs, env);
  if (!office.ok || !QFile::exists(pdfPath)) {
    printed.error = QStringLiteral("LibreOffice Writer made no PDF (scripts/install-deps.sh installs "
                                   "libreoffice-writer-nogui): ") +
                    office.error + office.output;
    return printed;
  }

  const Run info = run(QStringLiteral("pdfinfo"), {pdfPath}, kReaderTimeoutMs);
  const QRegularExpressionMatch pages =
      QRegularExpression(QStringLiteral("^Pages:\\s*(\\d+)\\s*$"), QRegularExpression::MultilineOption)
          .match(info.output);
  if (!info.ok || !pages.hasMatch()) {
    printed.error = QStringLiteral("pdfinfo read no page count (poppler-utils): ") + info.error;
    return printed;
  }
  for (int n = 1, count = pages.captured(1).toInt(); n <= count; ++n) {
    const Run text = run(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                          QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n),
                          pdfPath, QStringLiteral("-")},
                         kReaderTimeoutMs);
    if (!text.ok) {
      printed.error = text.error;
      return printed;
    }
    printed.pages.push_back(readableLines(text.output));
  }
  return printed;
}

// What each page must show: its rows top to bottom, each row's texts left
// to right as the RTF holds them (cut to their fields at the RTF scale).
std::vector<QStringList> expectedPages(const ReportDocument& doc) {
  std::vector<QStringList> pages;
  for (const ReportPage& page : doc.pages) {
    std::map<int, std::map<int, QString>> rows;
    for (const ReportItem& i : page.items)
      rows[i.rect.y()][i.rect.x()] = fitToField(i.text, i.rect.width(), kRtfExportScale.x);
    QString text;
    for (const auto& [y, row] : rows) {
      for (const auto& [x, cell] : row) text += cell + u' ';
      text += u'\n';
    }
    pages.push_back(readableLines(text));
  }
  return pages;
}

// Where the printed pages part from the report's pages: the page count, and
// on each page the first line that differs. Empty when they agree.
QStringList pageProblems(const std::vector<QStringList>& expected, const std::vector<QStringList>& printed) {
  QStringList problems;
  if (printed.size() != expected.size())
    problems += QStringLiteral("%1 pages printed, the report has %2").arg(printed.size()).arg(expected.size());
  for (std::size_t p = 0; p < std::min(expected.size(), printed.size()); ++p) {
    const QStringList& want = expected[p];
    const QStringList& got = printed[p];
    for (qsizetype l = 0; l < std::max(want.size(), got.size()); ++l) {
      if (want.value(l) == got.value(l)) continue;
      auto quoted = [](const QStringList& lines, qsizetype i) {
        return i < lines.size() ? u'"' + lines[i] + u'"' : QStringLiteral("no line");
      };
      problems += QStringLiteral("page %1, line %2: %3, expected %4")
                      .arg(p + 1)
                      .arg(l + 1)
                      .arg(quoted(got, l), quoted(want, l));
      break;
    }
  }
  return problems;
}

TEST(ReportRtfInWriter, EveryPageOfALongReportStaysOnePage) {
  test::NewConfiguration config(ModelId::Tarsel);
  ASSERT_TRUE(config.loaded);
  const ReportDocument doc = layoutReport({fillReportTable(config.tree()), config.device->Caption, test::kPrintedAt});
  ASSERT_GE(doc.pages.size(), 30u) << "a report of many pages";
  const std::vector<QStringList> expected = expectedPages(doc);
  // The page model itself: the title and the header row first, then the
  // header row first on every later page, "Лист N из M" last on every page.
  ASSERT_EQ(expected.front().value(0), QStringLiteral("Конфигуратор. ") + config.device->Caption);
  for (std::size_t p = 0; p < expected.size(); ++p) {
    EXPECT_EQ(expected[p].value(p == 0 ? 1 : 0), QStringLiteral("Название параметра Значение")) << p + 1;
    EXPECT_EQ(expected[p].last(), footerText(static_cast<int>(p) + 1, static_cast<int>(doc.pages.size()))) << p + 1;
  }

  const Printed printed = printWithWriter(reportRtfExport(doc));
  ASSERT_EQ(printed.error, QString());
  EXPECT_EQ(pageProblems(expected, printed.pages), QStringList());
}

}  // namespace
}  // namespace quellor
