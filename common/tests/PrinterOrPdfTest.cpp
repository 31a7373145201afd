// "Печать" of the suite: the printer when one is configured, else a PDF on
// the user's word, written in one atomic step.
#include "widgets/PrinterOrPdf.h"

#include "core/AtomicFile.h"
#include "core/PromptService.h"

#include "SmallFilesystem.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString kQuestion = QStringLiteral("Принтер не настроен. Сохранить отчет в файл PDF?");

// Two pages with a word each; counts its calls. A failing painter fails
// after it has begun on the device, when a writer straight into the file
// would already have cut the old one.
struct TwoPages {
  int calls = 0;
  bool fail = false;
  suite::PaintPages paint() {
    return [this](QPagedPaintDevice& device) {
      ++calls;
      QPainter painter;
      if (!painter.begin(&device)) return false;
      painter.drawText(100, 100, QStringLiteral("Первая"));
      if (fail) return false;
      device.newPage();
      painter.drawText(100, 100, QStringLiteral("Вторая"));
      return painter.end();
    };
  }
};

QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pages in a PDF written by Qt: one page object each.
int pageCount(const QByteArray& pdf) { return int(pdf.count("/Type /Page\n")); }

struct Fixture {
  suite::RecordingPrompt prompt;
  suite::PrinterOrPdf choice{prompt, kQuestion, QStringLiteral("Сохранить отчет")};
  QTemporaryDir dir;
  TwoPages pages;
  QStringList suggested;
  Fixture(bool printer, std::optional<QString> file) {
    choice.printerAvailable = [printer] { return printer; };
    choice.pdfFileDialog = [this, file](QWidget*, const QString& s) {
      suggested << s;
      return file;
    };
  }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

}  // namespace

class PrinterOrPdfTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void withoutAPrinterAYesSavesThePagesAsPdf() {
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("отчет"));  // the suffix is added
    Fixture f(false, chosen);
    f.prompt.queueAnswer(suite::Yes);
    QCOMPARE(f.choice.print(nullptr, QStringLiteral("Отчет"), QStringLiteral("a.pdf"), f.pages.paint()),
             suite::PrinterOrPdf::Result::SavedAsPdf);
    QCOMPARE(f.prompt.texts(), QStringList{kQuestion});
    QCOMPARE(f.prompt.shown().front().type, suite::MessageType::Confirmation);
    QCOMPARE(f.suggested, QStringList{QStringLiteral("a.pdf")});
    const QByteArray pdf = contentOf(chosen + QStringLiteral(".pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(pageCount(pdf), 2);
    QVERIFY(!QFile::exists(chosen));
  }

  void withoutAPrinterNoOrNoFileWritesNothing() {
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("a.pdf"));
    {
      Fixture f(false, chosen);
      f.prompt.queueAnswer(suite::No);
      QCOMPARE(f.choice.print(nullptr, {}, {}, f.pages.paint()), suite::PrinterOrPdf::Result::Cancelled);
      QVERIFY(f.suggested.isEmpty());  // no file dialog after "Нет"
      QCOMPARE(f.pages.calls, 0);
    }
    {
      Fixture f(false, std::nullopt);
      f.prompt.queueAnswer(suite::Yes);
      QCOMPARE(f.choice.print(nullptr, {}, {}, f.pages.paint()), suite::PrinterOrPdf::Result::Cancelled);
      QCOMPARE(f.pages.calls, 0);
    }
    QVERIFY(!QFile::exists(chosen));
  }

  void aFailedSaveKeepsTheOldFileAndSaysWhy() {
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.pdf"));
    {
      QFile f(old);
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old content") == 11);
    }
    // Painting fails: nothing is written over the old file.
    {
      Fixture f(false, old);
      f.pages.fail = true;
      QCOMPARE(f.choice.saveAsPdf(nullptr, {}, {}, f.pages.paint()), suite::PrinterOrPdf::Result::Failed);
      QCOMPARE(contentOf(old), QByteArray("old content"));
      QCOMPARE(f.prompt.shown().size(), std::size_t(1));
      QCOMPARE(f.prompt.shown().front().type, suite::MessageType::Error);
    }
    // A FIFO is not a file to write a PDF into: refused, and it stays a FIFO.
    {
      const QString fifo = dir.filePath(QStringLiteral("pipe.pdf"));
      QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
      Fixture f(false, fifo);
      QCOMPARE(f.choice.saveAsPdf(nullptr, {}, {}, f.pages.paint()), suite::PrinterOrPdf::Result::Failed);
      QVERIFY(f.prompt.texts().front().contains(suite::notRegularFileReason()));
      struct stat st {};
      QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
    // A full disk: the old file stays whole.
    suite::test::SmallFilesystem disk(64);
    if (disk.mounted()) {
      const QString onDisk = disk.path(QStringLiteral("old.pdf"));
      {
        QFile f(onDisk);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old content") == 11);
      }
      disk.fill();
      Fixture f(false, onDisk);
      QCOMPARE(f.choice.saveAsPdf(nullptr, {}, {}, f.pages.paint()), suite::PrinterOrPdf::Result::Failed);
      QCOMPARE(contentOf(onDisk), QByteArray("old content"));
    }
  }

  void withAPrinterThePagesGoToItAfterItsSetUp() {
    QTemporaryDir dir;
    const QString spool = dir.filePath(QStringLiteral("printed.pdf"));
    Fixture f(true, std::nullopt);
    QString docName;
    // The set-up step sees the printer before anything is painted; here it
    // sends the job into a file instead of a real queue.
    f.choice.printerSetup = [&](QPrinter& printer, QWidget*) {
      docName = printer.docName();
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(spool);
      return true;
    };
    QCOMPARE(f.choice.print(nullptr, QStringLiteral("Отчет"), {}, f.pages.paint()),
             suite::PrinterOrPdf::Result::Printed);
    QCOMPARE(docName, QStringLiteral("Отчет"));
    QVERIFY(f.prompt.texts().isEmpty());  // no question with a printer
    QCOMPARE(pageCount(contentOf(spool)), 2);

    // A set-up that is cancelled prints nothing.
    f.choice.printerSetup = [](QPrinter&, QWidget*) { return false; };
    QCOMPARE(f.choice.print(nullptr, {}, {}, f.pages.paint()), suite::PrinterOrPdf::Result::Cancelled);
    QCOMPARE(f.pages.calls, 1);
  }
};

QTEST_MAIN(PrinterOrPdfTest)
#include "PrinterOrPdfTest.moc"
