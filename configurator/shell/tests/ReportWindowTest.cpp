// The Report command of the main window and its preview window, under the
// offscreen platform with scripted prompts and file dialogs.
#include "BuilderList.h"
#include "DataResources.h"
#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"
#include "InspectorPresenter.h"
#include "InspectorView.h"
#include "ReportPainter.h"
#include "ReportPreview.h"
#include "TfrmMain.h"
#include "WindowReport.h"

#include "core/ReportRtfExport.h"
#include "core/ReportTextExport.h"
#include "core/ReportTexts.h"

#include <QAction>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <sys/stat.h>

#include <stdexcept>

using namespace quellor;

namespace {

// The report's clock is replaced with this fixed time, so the summary's date and time do not
// change from run to run.
const QDateTime kPrintedAt(QDate(2024, 3, 5), QTime(14, 7, 9));

// The main window as main() makes it, with the report wired in.
struct Window {
  // Records the texts of shown prompts and answers them from a queue, so no dialog waits for a
  // user.
  suite::RecordingPrompt prompt;
  FirmwareImageStore images{{}, true};
  TDeviceCatalogue catalogue{DeviceContext{&prompt, &images, nullptr}};
  TInsDevicesList builders;
  // Read by the ports' portUsable callback; a step of a test flips it to switch the window into
  // edit-only mode and back.
  bool portUsable = true;
  std::unique_ptr<TfrmMain> window;
  std::unique_ptr<InspectorPresenter> inspector;
  std::unique_ptr<WindowReport> report;
  // Counts the calls of showPreview; onPreview, when set, lets a test act on the preview while it
  // is open.
  int previews = 0;
  std::function<void(ReportPreview&)> onPreview;

  // The catalogue and the builder list are built first, because the window and the presenter's
  // builder lookup use them.
  Window() {
    catalogue.BuildCatalogue();
    builders.BuildList();
    window = std::make_unique<TfrmMain>(catalogue, prompt, PortServices{});
    inspector = std::make_unique<InspectorPresenter>(*window, [this](int i) { return builders.at(i); });
    window->setInspector(inspector.get());
    report = std::make_unique<WindowReport>(*window, catalogue, *inspector);
    // The preview display is replaced with the counter and the test's hook, so each test decides
    // what happens to the preview window.
    report->clock = [] { return kPrintedAt; };
    report->showPreview = [this](ReportPreview& preview) {
      ++previews;
      if (onPreview) onPreview(preview);
    };
    PortServices ports;
    ports.portUsable = [this] { return portUsable; };
    // The main window's Report command reaches WindowReport::run through this callback.
    ports.report = [this] { report->run(); };
    window->setPortServices(ports);
  }
  // The inspector is destroyed while the window still exists. The window is then reset before the
  // presenter and the report, which are destroyed afterwards as members.
  ~Window() {
    inspector->destroyInspector();
    window.reset();
  }
  // Sends the named action through the window's own menu handler, as a click on it would. Names
  // are object names such as "mnuNew" or "btnReport".
  void click(const char* name) { window->OnClickMainMenuEvent(window->menuAction(QString::fromLatin1(name))); }
  bool enabled(const char* name) const { return window->menuAction(QString::fromLatin1(name))->isEnabled(); }
  void newModel(ModelId id) {
    // Answers the model dialog with id, so mnuNew opens a new configuration of that model without
    // asking.
    window->modelDialogHook = [id]() -> std::optional<int> { return static_cast<int>(id); };
    click("mnuNew");
  }
  // Categories of the inspector view that are folded.
  int foldedCategories() const {
    int folded = 0;
    // Walks every item of the inspector's tree and counts the items that have children and are not
    // expanded.
    for (QTreeWidgetItemIterator it(inspector->view()); *it; ++it)
      if ((*it)->childCount() > 0 && !(*it)->isExpanded()) ++folded;
    return folded;
  }
};

// Gives an empty array when the file cannot be opened, so a missing export compares unequal to the
// expected bytes.
QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether any pixel in the image's rectangle differs from white.
bool inked(const QImage& image, const QRect& r) {
  // The rectangle's top, bottom, left and right are all inclusive; r must lie inside the image.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
  return false;
}

}  // namespace

class ReportWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Runs once before the first test function.
  void initTestCase() { initDataResources(); }

  void reportIsEnabledExactlyAsStart() {
    Window w;
    struct Step {
      const char* what;
      std::function<void(Window&)> act;
      bool enabled;
    };
    // The steps act on one window in turn, each building on the state the previous steps left.
    // After each step, Report and Start, both menu item and button, must all match the step's
    // expected state.
    const Step steps[] = {
        {"no configuration", [](Window&) {}, false},
        {"a configuration and a port", [](Window& w) { w.newModel(ModelId::VX500P001); }, true},
        {"edit-only mode", [](Window& w) { w.portUsable = false; w.window->MenuButtonEn(); }, false},
        {"the port back", [](Window& w) { w.portUsable = true; w.window->MenuButtonEn(); }, true},
        {"closed without saving", [](Window& w) { w.prompt.queueAnswer(suite::No); w.click("mnuClose"); }, false},
    };
    for (const Step& s : steps) {
      s.act(w);
      // Report must be enabled exactly when Start is, in both the menu and the tool bar.
      for (const char* name : {"mnuReport", "btnReport", "mnuStart", "btnStart"})
        QVERIFY2(w.enabled(name) == s.enabled, qPrintable(QStringLiteral("%1: %2").arg(s.what, name)));
    }
  }

  void reportPreviewsTheOpenConfigurationAndLeavesTheInspectorExpanded() {
    Window w;
    w.window->show();
    w.newModel(ModelId::Tarsel);
    QVERIFY(w.inspector->view());
    // The report unfolds every category, so the folded count here shows the state before the
    // report runs.
    QVERIFY(w.foldedCategories() > 0);  // categories start folded
    QString title;
    int pages = 0, shownPages = 0;
    w.onPreview = [&](ReportPreview& preview) {
      title = preview.windowTitle();
      pages = static_cast<int>(preview.document().pages.size());
      preview.show();
      // The preview widget counts its pages only after it has processed events, so this polls
      // until the count appears.
      QTRY_VERIFY(preview.previewWidget()->pageCount() > 0);
      shownPages = preview.previewWidget()->pageCount();
      preview.close();
    };
    w.click("btnReport");
    QCOMPARE(w.previews, 1);
    QCOMPARE(title, QStringLiteral("Конфигуратор. Отчет о параметрах."));
    QVERIFY(pages > 30);
    QCOMPARE(shownPages, pages);
    QCOMPARE(w.foldedCategories(), 0);
    // The report keeps the table it filled after the preview is closed.
    QVERIFY(w.report->table().size() > 1500);
    QCOMPARE(w.report->table().front().caption, QStringLiteral("-Параметры шлейфов"));
    QVERIFY(w.prompt.texts().isEmpty());
  }

  void aReportThatCannotBePreparedShowsNoPreviewAndKeepsTheTable() {
    Window w;
    w.newModel(ModelId::Tarsel);
    // prepare replaces the layout step. The throw stands for a failure after the table has been
    // filled.
    w.report->prepare = [](ReportInput) -> ReportDocument { throw std::runtime_error("Отчет не подготовлен"); };
    w.click("mnuReport");
    QCOMPARE(w.previews, 0);
    // The exception's text is shown through the prompt, and no preview follows.
    QCOMPARE(w.prompt.texts(), QStringList{QStringLiteral("Отчет не подготовлен")});
    QVERIFY(w.report->table().size() > 1500);
    QCOMPARE(w.foldedCategories(), 0);
    // The dispatcher is free again: the next report works.
    QVERIFY(!w.window->commandRunning());
    // With prepare emptied, the next run lays out the report itself and reaches the preview.
    w.report->prepare = nullptr;
    w.click("mnuReport");
    QCOMPARE(w.previews, 1);
  }

  void previewButtonsPageZoomFindPrintSaveAndExport() {
    Window w;
    w.newModel(ModelId::Tarsel);
    QTemporaryDir dir;
    w.onPreview = [&](ReportPreview& p) {
      p.show();
      QTRY_VERIFY(p.previewWidget()->pageCount() > 0);
      const ReportDocument& doc = p.document();
      // The page count of the page model, against which the paging buttons are checked.
      const int pages = static_cast<int>(doc.pages.size());
      // The report's buttons are on the tool bar.
      for (const char* name : {"actPrint", "actSave", "actExportText", "actExportRtf", "actZoomIn", "actZoomOut",
                               "actFirstPage", "actPreviousPage", "actNextPage", "actLastPage", "actFind", "actExit"})
        QVERIFY2(p.action(QString::fromLatin1(name)), name);
      QCOMPARE(p.action(QStringLiteral("actPrint"))->text(), QStringLiteral("Печать"));
      QCOMPARE(p.action(QStringLiteral("actExit"))->text(), QStringLiteral("Выход"));
      auto* pageLabel = p.findChild<QLabel*>(QStringLiteral("lblPage"));

      // Pages.
      p.action(QStringLiteral("actLastPage"))->trigger();
      // The page label uses the same "Лист N из M" form as the report's footer.
      QCOMPARE(p.currentPage(), pages);
      QCOMPARE(pageLabel->text(), QStringLiteral("Лист %1 из %1").arg(pages));
      p.action(QStringLiteral("actNextPage"))->trigger();
      QCOMPARE(p.currentPage(), pages);  // no page after the last
      p.action(QStringLiteral("actFirstPage"))->trigger();
      p.action(QStringLiteral("actNextPage"))->trigger();
      QCOMPARE(p.currentPage(), 2);
      // Zoom.
      const qreal zoom = p.previewWidget()->zoomFactor();
      // Zoom is checked only as relative to the factor before the click.
      p.action(QStringLiteral("actZoomIn"))->trigger();
      QVERIFY(p.previewWidget()->zoomFactor() > zoom);

      // Find: the line, its page, then the next one, then round to the first.
      int hits = 0;
      // hits is the number of captions containing the word, ignoring case. Clicking Find that many
      // times must come round to the first hit again.
      for (const ReportLine& l : doc.lines) hits += l.caption.contains(QStringLiteral("Зуммер"), Qt::CaseInsensitive);
      QVERIFY(hits >= 1);
      // The lower-case search text must still find a capitalised caption.
      p.findBox()->setText(QStringLiteral("зуммер"));
      QTest::keyClick(p.findBox(), Qt::Key_Return);
      const int first = p.foundLine();
      QVERIFY(doc.lines[static_cast<std::size_t>(first)].caption.contains(QStringLiteral("Зуммер")));
      const ReportPage* page = nullptr;
      for (const ReportPage& pg : doc.pages)
        if (pg.firstLine <= first && first <= pg.lastLine) page = &pg;
      QCOMPARE(p.currentPage(), page->number);
      // Each Find moves to the next matching line; after the last match it wraps to the first.
      for (int i = 0; i < hits; ++i) p.action(QStringLiteral("actFind"))->trigger();
      QCOMPARE(p.foundLine(), first);
      QVERIFY(w.prompt.texts().isEmpty());
      // A text that matches nothing makes findNext return false and show the not-found message.
      QVERIFY(!p.findNext(QStringLiteral("нет такого")));
      QCOMPARE(w.prompt.texts(), QStringList{QStringLiteral("Текст \"нет такого\" не найден.")});
      w.prompt.clear();

      // Exports: the same bytes as the exports of the page model.
      QStringList filters;
      // The file dialog is replaced with a hook that records each filter and returns target as the
      // user's choice.
      QString target;
      p.exportFileDialog = [&](const QString& filter, const QString&) {
        filters << filter;
        return std::optional<QString>(target);
      };
      target = dir.filePath(QStringLiteral("отчет"));  // the suffix is added
      p.action(QStringLiteral("actExportText"))->trigger();
      // The .txt suffix was added because the chosen name had none. A name that already ends in
      // .rtf is used as it stands.
      QCOMPARE(contentOf(target + QStringLiteral(".txt")), reportTextExport(doc));
      target = dir.filePath(QStringLiteral("отчет.rtf"));
      p.action(QStringLiteral("actExportRtf"))->trigger();
      QCOMPARE(contentOf(target), reportRtfExport(doc));
      QCOMPARE(filters, (QStringList{QStringLiteral("Текстовый файл (*.txt)"), QStringLiteral("Документ RTF (*.rtf)")}));
      // A FIFO is refused with the reason; it stays a FIFO.
      target = dir.filePath(QStringLiteral("pipe.rtf"));
      // mkfifo creates a named pipe at the target path; exporting onto it must fail with one
      // message that starts with the path.
      QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
      p.action(QStringLiteral("actExportRtf"))->trigger();
      QCOMPARE(w.prompt.shown().size(), std::size_t(1));
      QVERIFY(w.prompt.texts().front().startsWith(QStringLiteral("Не удалось записать файл ") + target));
      w.prompt.clear();

      // Save: a PDF; print without a printer: the question, then a PDF.
      const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
      // The save and print dialogs are replaced with hooks. The printer is reported as missing, so
      // printing must fall back to a PDF.
      const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
      QString pdf = saved;
      p.printChoice().pdfFileDialog = [&](QWidget*, const QString&) { return std::optional<QString>(pdf); };
      p.printChoice().printerAvailable = [] { return false; };
      // Saving writes the PDF without asking anything; "%PDF-" is the start of every PDF file.
      p.action(QStringLiteral("actSave"))->trigger();
      QVERIFY(contentOf(saved).startsWith("%PDF-"));
      QVERIFY(w.prompt.texts().isEmpty());
      pdf = printed;
      // Yes answers the question about the missing printer, so printing goes on into the PDF file.
      w.prompt.queueAnswer(suite::Yes);
      p.action(QStringLiteral("actPrint"))->trigger();
      QCOMPARE(w.prompt.texts(), QStringList{QStringLiteral("Принтер не настроен. Сохранить отчет в файл PDF?")});
      QVERIFY(contentOf(printed).startsWith("%PDF-"));

      p.action(QStringLiteral("actExit"))->trigger();
      QVERIFY(!p.isVisible());
      // Exit closes the dialog as rejected.
      QCOMPARE(p.result(), int(QDialog::Rejected));
    };
    w.click("btnReport");
    QCOMPARE(w.previews, 1);
  }

  void aTextLongerThanItsFieldIsCutAtTheFieldsEdge() {
    // The lines are a value row with no result, a value longer than its field, a category longer
    // than its field, and a line after them that must stay readable.
    std::vector<ReportLine> lines(4);
    lines[0].caption = QString(100, u'Ш');  // a value row without a value
    lines[1].caption = QStringLiteral("Значение");
    lines[1].result = QString(60, u'Ж');
    lines[2].caption = QStringLiteral("-") + QString(99, u'Ш');
    lines[2].category = true;
    lines[3].caption = QStringLiteral("Следующая строка");
    const ReportDocument doc = layoutReport({lines, QStringLiteral("Тарсель"), kPrintedAt});
    QImage image(800, 1130, QImage::Format_RGB32);
    // 3780 dots per meter is about 96 dots per inch, so one report pixel is one image pixel and
    // the field edges below can be checked by coordinate.
    image.setDotsPerMeterX(3780);  // 96 per inch: one report pixel a pixel
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    // The pixel bounds below depend on this font, so its family is checked first.
    QCOMPARE(QFontInfo(reportFont(8, image)).family(), QStringLiteral("Liberation Sans"));
    {
      QPainter painter(&image);
      // The page is painted offset by the margin, so every report coordinate below is shifted by
      // m.
      painter.translate(report::kMargin, report::kMargin);
      paintReportPage(painter, doc.pages.front());
    }
    const int m = qRound(report::kMargin);
    // The rectangle is 18 pixels high, one data row, from fromX up to but not including toX.
    auto row = [m](int top, int fromX, int toX) { return QRect(m + fromX, m + top, toX - fromX, 18); };
    QVERIFY(inked(image, row(100, 20, 392)));
    QVERIFY(!inked(image, row(100, 393, 780)));  // the caption stops at the value column
    QVERIFY(inked(image, row(118, 392, 740)));
    QVERIFY(!inked(image, row(118, 741, 780)));  // the value at its field's end
    QVERIFY(!inked(image, row(136, 705, 780)));  // a category's caption at 704
    // Below the summary (172 to 214) nothing until the footer.
    QVERIFY(inked(image, row(172 + 4, 20, 176)));
    // Four lines end at 100 + 4 * 18 = 172, and the 42-pixel summary ends at 214. From there down
    // to the footer at 952 the page must stay blank.
    QVERIFY(!inked(image, QRect(m, m + 214, 760, 952 - 214)));
    // The cut keeps the longest beginning that fits.
    const QFont font = reportFont(8, image);
    // cutToWidth keeps the longest beginning of the text whose advance fits 372 pixels. The two
    // checks after it hold it to both sides of that limit.
    const QString cut = cutToWidth(lines[0].caption, font, image, 372);
    QVERIFY(!cut.isEmpty() && lines[0].caption.startsWith(cut));
    const QFontMetricsF metrics(font, &image);
    QVERIFY(metrics.horizontalAdvance(cut) <= 372);
    QVERIFY(metrics.horizontalAdvance(lines[0].caption.left(cut.size() + 1)) > 372);
    // The PDF holds what is seen, not the hidden rest of a text.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cut.pdf"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(reportPdf(doc)) > 0);
    file.close();
    // pdftotext extracts the text of the PDF and writes it to standard output when given "-".
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(60000) && pdftotext.exitCode() == 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY(text.contains(QStringLiteral("Следующая строка")));
    // The length of the longest run of c in the extracted text.
    auto longestRun = [&text](QChar c) {
      qsizetype best = 0, run = 0;
      for (const QChar t : text) best = std::max(best, run = t == c ? run + 1 : 0);
      return best;
    };
    QVERIFY(longestRun(u'Ш') > 20);
    // The bounds show that some of each long text was printed, but never all of it.
    QVERIFY(longestRun(u'Ш') < 99);  // of the category's 99 and the caption's 100
    QVERIFY(longestRun(u'Ж') > 10);
    QVERIFY(longestRun(u'Ж') < 60);
  }
};

// QTEST_MAIN creates the application and runs the private slots in order. The included moc file is
// needed because the class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(ReportWindowTest)
#include "ReportWindowTest.moc"
