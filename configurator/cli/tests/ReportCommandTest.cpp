// quellor-cli report: the format by the extension, files written whole or
// not at all, and the real program's PDF read back with pdftotext.
#include "QuellorCli.h"
#include "ReportCommand.h"

#include "OpenedConfiguration.h"
#include "SmallFilesystem.h"
#include "core/PromptService.h"
#include "core/ReportLayout.h"
#include "core/ReportRtfExport.h"
#include "core/ReportTable.h"
#include "core/ReportTextExport.h"

#include "FactoryImageStore.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ostream>

// Tests the report command in-process. runReportCommand is called with a fixed print time, and its
// TXT and RTF output must equal, byte for byte, what reportTextExport and reportRtfExport make of
// the layout that expected() builds from the same file. PDFs are checked through pdftotext. The
// fixture keeps a temporary folder, one FirmwareImageStore shared by the command and expected(),
// and the stderr text of the latest report call. One test starts the built program as its own
// process with no display variables. main selects the offscreen platform before creating the
// QGuiApplication that PDF painting needs, and PrintTo makes gtest print QString values as quoted
// text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quellor {
namespace {

// The same fixed time goes to runReportCommand and to layoutReport, so the creation time printed
// in both reports is identical and byte comparisons can hold.
const QDateTime kPrintedAt(QDate(2024, 3, 5), QTime(14, 7, 9));

struct Report : ::testing::Test {
  QTemporaryDir dir;
  // A single store serves both the command and expected(), so both lay out the report from the
  // same firmware images.
  const FirmwareImageStore images{{}, true};
  // Holds only the stderr of the most recent report() call.
  QString err;

  QString path(const QString& name) const { return dir.filePath(name); }

  // A new configuration of the model saved in the scratch folder.
  QString newConfiguration(const char* className) {
    const QString file = path(QString::fromLatin1(className) + QStringLiteral(".tlc"));
    // The new command's output goes to throwaway streams; only its exit status is checked.
    QString out, e;
    QTextStream o(&out), es(&e);
    QuellorCli cli(o, es, images);
    EXPECT_EQ(cli.run({QStringLiteral("new"), QString::fromLatin1(className), QStringLiteral("-o"), file}), 0);
    return file;
  }
  int report(const QStringList& args) {
    // Cleared first, so err never mixes messages from two runs.
    err.clear();
    QTextStream e(&err);
    const int status = runReportCommand(args, images, e, kPrintedAt);
    // QTextStream buffers its text, so the flush puts the whole message in err before the status
    // is returned.
    e.flush();
    return status;
  }
  // The report of a configuration file, as the command lays it out.
  ReportDocument expected(const QString& file) {
    suite::RecordingPrompt prompt;
    OpenedConfiguration config(DeviceContext{&prompt, &images, nullptr});
    EXPECT_TRUE(config.open(file));
    // The layout uses the same table, device caption and print time as the command, so it is the
    // reference the exported bytes are compared with.
    return layoutReport({fillReportTable(config.tree()), config.device().Caption, kPrintedAt});
  }
};

QByteArray contentOf(const QString& path) {
  QFile f(path);
  // An unreadable file gives an empty array, so a comparison fails instead of the test crashing.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

QString pdfText(const QString& pdf) {
  QProcess p;
  // -layout keeps each table row on one line, and "-" sends the text to stdout. pdftotext ends
  // each page with a form feed.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // On a timeout after 60 seconds or a non-zero exit, the returned text starts with a failure
  // notice, so comparisons fail visibly instead of hanging.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("pdftotext failed: ") + p.errorString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(Report, TheExtensionChoosesTheFormat) {
  const QString tlc = newConfiguration("TTarsel");
  const ReportDocument doc = expected(tlc);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // Upper-case and mixed-case extensions must choose the same format as lower case.
  const Case cases[] = {
      {"r.txt", reportTextExport(doc)},
      {"R.TXT", reportTextExport(doc)},
      {"r.rtf", reportRtfExport(doc)},
      {"r.Rtf", reportRtfExport(doc)},
  };
  for (const Case& c : cases) {
    const QString out = path(QString::fromLatin1(c.name));
    ASSERT_EQ(report({tlc, QStringLiteral("-o"), out}), kCliOk) << c.name << err.toStdString();
    EXPECT_EQ(contentOf(out), c.bytes) << c.name;
  }
  const QString pdf = path(QStringLiteral("r.pdf"));
  // The -o option placed before the input must work the same as after it.
  ASSERT_EQ(report({QStringLiteral("-o"), pdf, tlc}), kCliOk) << err.toStdString();
  EXPECT_TRUE(contentOf(pdf).startsWith("%PDF-"));
  // Because pdftotext ends each page with a form feed, the number of form feeds equals the page
  // count of the expected layout.
  EXPECT_EQ(pdfText(pdf).count(u'\f'), static_cast<qsizetype>(doc.pages.size()));  // one form feed a page
}

TEST_F(Report, AConfigurationWithoutParametersGivesOnePage) {
  const QString tlc = newConfiguration("TKestra");
  const QString out = path(QStringLiteral("k.txt"));
  ASSERT_EQ(report({tlc, QStringLiteral("-o"), out}), kCliOk) << err.toStdString();
  const QByteArray text = contentOf(out);
  // A configuration with no parameters fits on a single sheet, so there is no form feed. The
  // footer is matched as raw bytes from the text export, not as UTF-8.
  EXPECT_FALSE(text.contains('\f'));
  EXPECT_TRUE(text.contains("\xcb\xe8\xf1\xf2 1 \xe8\xe7 1"));  // "Лист 1 из 1"
}

TEST_F(Report, BadArgumentsAndUnwritableFilesSayWhyAndKeepTheOldFile) {
  const QString tlc = newConfiguration("TTarsel");
  // Arguments: the usage status, nothing written.
  const QString doc = path(QStringLiteral("r.doc"));
  // Each of these calls is missing the input, missing -o, uses an unknown extension or adds an
  // unknown option. Each must return the usage status, and the unknown extension must leave no
  // file behind.
  EXPECT_EQ(report({tlc}), kCliUsage);
  EXPECT_EQ(report({QStringLiteral("-o"), path(QStringLiteral("r.txt"))}), kCliUsage);
  EXPECT_EQ(report({tlc, QStringLiteral("-o"), doc}), kCliUsage);
  EXPECT_TRUE(err.contains(QStringLiteral(".pdf, .txt или .rtf")));
  EXPECT_FALSE(QFile::exists(doc));
  EXPECT_EQ(report({tlc, QStringLiteral("-o"), path(QStringLiteral("a.txt")), QStringLiteral("--what")}), kCliUsage);
  // No such configuration.
  EXPECT_EQ(report({path(QStringLiteral("none.tlc")), QStringLiteral("-o"), path(QStringLiteral("n.txt"))}), kCliFailed);
  EXPECT_TRUE(err.contains(QStringLiteral("Файл не найден")));

  // Targets that cannot take the report: a folder, a FIFO, a missing folder.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
  const QString fifo = path(QStringLiteral("pipe.rtf"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // A folder, a FIFO and a path in a missing folder must each fail, and the message must start
  // with the target path as given.
  for (const QString& target : {path(QStringLiteral("folder.txt")), fifo, path(QStringLiteral("no/such/r.pdf"))}) {
    EXPECT_EQ(report({tlc, QStringLiteral("-o"), target}), kCliFailed) << target.toStdString();
    EXPECT_TRUE(err.startsWith(QStringLiteral("Не удалось записать файл ") + target)) << err.toStdString();
  }
  struct stat st {};
  // lstat does not follow the path, so this proves the FIFO was not replaced by a regular file.
  EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));

  // A full disk: the old report stays whole.
  suite::test::SmallFilesystem disk(64);
  // When the small filesystem cannot be mounted, this part is skipped without failing the test.
  if (disk.mounted()) {
    const QString old = disk.path(QStringLiteral("old.txt"));
    writeFile(old, "old report");
    disk.fill();
    // Once the disk is full, the write fails and the earlier contents must survive intact.
    EXPECT_EQ(report({tlc, QStringLiteral("-o"), old}), kCliFailed);
    EXPECT_EQ(contentOf(old), QByteArray("old report"));
  }
}

// The program itself, as a script runs it: no display and no port needed.
TEST_F(Report, TheProgramsPdfShowsTheTitleTheSheetsAndTheLastLine) {
  const QString tlc = newConfiguration("TTarsel");
  // The Cyrillic file name checks that a non-ASCII output path reaches the program intact.
  const QString pdf = path(QStringLiteral("отчет.pdf"));
  QProcess cli;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // QT_QPA_PLATFORM is removed as well, so the child does not inherit the offscreen setting that
  // main put in this process's environment.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
  cli.setProcessEnvironment(env);
  cli.start(QStringLiteral(QUELLOR_CLI_PATH), {QStringLiteral("report"), tlc, QStringLiteral("-o"), pdf});
  ASSERT_TRUE(cli.waitForFinished(120000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

  const ReportDocument doc = expected(tlc);
  const QString text = pdfText(pdf);
  // SkipEmptyParts drops the empty piece after the final form feed, so the piece count matches the
  // page count.
  const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), static_cast<qsizetype>(doc.pages.size())) << text.left(300).toStdString();
  const QString firstLine = pages.first().section(u'\n', 0, 0).simplified();
  EXPECT_EQ(firstLine, QStringLiteral("Конфигуратор. Тарсель"));
  EXPECT_TRUE(pages.first().contains(QStringLiteral("Лист 1 из %1").arg(doc.pages.size())));
  EXPECT_TRUE(pages.last().contains(QStringLiteral("Лист %1 из %1").arg(doc.pages.size())));
  // The last parameter line: its caption and value side by side.
  const ReportLine& last = doc.lines.back();
  // Both sides are whitespace-simplified, so the column spacing added by -layout does not affect
  // the match.
  const QString lastLine = last.caption.simplified() + u' ' + last.result;
  bool found = false;
  for (const QString& line : pages.last().split(u'\n')) found = found || line.simplified() == lastLine;
  EXPECT_TRUE(found) << lastLine.toStdString();
  EXPECT_TRUE(pages.last().contains(QStringLiteral("Время создания отчета:")));
}

}  // namespace
}  // namespace quellor

int main(int argc, char** argv) {
  // The PDF paints text, which needs a GUI application; no window is shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // qputenv must come first, because QGuiApplication picks its platform plugin when it is
  // constructed.
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
