// Every window of the configurator on a small screen: the test runs once on
// a 1024×768 screen and once on a 1280×1024 screen at scale 2 (640×512 in
// the windows' own pixels), both given to the offscreen platform by its
// configuration file. Each window lies wholly on the screen, no layout is
// squeezed below its smallest size, and every control can be reached: it
// is shown whole, or its scroll area scrolls it into view.
#include "ModelCatalogue.h"
#include "ShellWindowFixture.h"

#include "DataResources.h"
#include "LptPortSetting.h"
#include "PortKitStartup.h"
#include "ReportPreview.h"
#include "SimulationOptions.h"
#include "StatusNotice.h"
#include "TfrmAbout.h"
#include "TfrmMainStart.h"
#include "TfrmSelect.h"
#include "TfrmSelectPort.h"
#include "WindowRead.h"
#include "WindowReport.h"
#include "WindowSeries.h"
#include "widgets/MessageBoxPrompt.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

#include <functional>

using namespace quellor;
using quellor::testing::ShellWindow;

namespace {

QString nameOf(const QWidget* widget) {
  const QString name = widget->objectName();
  return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                     name.isEmpty() ? QStringLiteral("(unnamed)") : name);
}

QString text(const QRect& r) {
  return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The parts a user reads or works with.
bool isControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QProgressBar*>(w) ||
         qobject_cast<const QLabel*>(w);
}

// The scroll area whose viewport holds `w`, if any, below `window`.
QScrollArea* scrolledBy(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p->parentWidget()); area && area->viewport() == p) return area;
  return nullptr;
}

bool insideItemView(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p)) return true;
  return false;
}

// What of `w` its ancestors up to its window leave visible, in the window's
// coordinates.
QRect shownPart(const QWidget* w, const QWidget* window) {
  QRect shown(w->mapTo(window, QPoint()), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    shown &= QRect(p->mapTo(window, QPoint()), p->size());
  return shown & window->rect();
}

// The checks of the header comment on one shown window.
void verifyFits(QWidget* window) {
  QCoreApplication::processEvents();
  const QString what = nameOf(window);
  const QRect screen = window->screen()->availableGeometry();
  QVERIFY2(screen.contains(window->frameGeometry()),
           qPrintable(QStringLiteral("%1 at %2 beyond the screen %3")
                          .arg(what, text(window->frameGeometry()), text(screen))));

  QList<QWidget*> parts = window->findChildren<QWidget*>();
  parts.prepend(window);
  for (QWidget* w : std::as_const(parts)) {
    if (w->window() != window || !w->isVisibleTo(window) || insideItemView(w, window)) continue;
    if (QLayout* layout = w->layout()) {
      const QSize least = layout->totalMinimumSize();
      QVERIFY2(w->width() >= least.width() && w->height() >= least.height(),
               qPrintable(QStringLiteral("%1 in %2: %3×%4, its layout needs %5×%6")
                              .arg(nameOf(w), what)
                              .arg(w->width())
                              .arg(w->height())
                              .arg(least.width())
                              .arg(least.height())));
    }
    // A one-line text is shown whole, not cut at its label's edge.
    // (A status notice shortens its text itself; see the main window's case.)
    if (auto* label = qobject_cast<QLabel*>(w);
        label && !qobject_cast<StatusNotice*>(w) && !label->wordWrap() && !Qt::mightBeRichText(label->text())) {
      const int room = label->contentsRect().width() - 2 * label->margin();
      for (const QString& line : label->text().split(QLatin1Char('\n')))
        QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= room,
                 qPrintable(QStringLiteral("%1 in %2: \"%3\" is %4 wide in %5")
                                .arg(nameOf(w), what, line)
                                .arg(label->fontMetrics().horizontalAdvance(line))
                                .arg(room)));
    }
    if (w == window || !isControl(w) || w->size().isEmpty()) continue;
    QScrollArea* area = scrolledBy(w, window);
    if (area) {
      area->ensureWidgetVisible(w, 0, 0);
      QCoreApplication::processEvents();
    }
    const QRect whole(w->mapTo(window, QPoint()), w->size());
    const QRect shown = shownPart(w, window);
    const bool largerThanItsArea =
        area && (w->width() > area->viewport()->width() || w->height() > area->viewport()->height());
    QVERIFY2(shown == whole || (largerThanItsArea && !shown.isEmpty()),
             qPrintable(QStringLiteral("%1 in %2: %3 of %4 shown%5")
                            .arg(nameOf(w), what, text(shown), text(whole),
                                 area ? QStringLiteral(" after scrolling") : QString())));
  }
}

// Shows a window, waits for it and checks it.
void showAndVerify(QWidget& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  verifyFits(&window);
}

// Runs `check` on the modal window that `open` shows, then closes it.
void verifyModal(const std::function<void()>& open) {
  bool seen = false;
  QTimer whenShown;  // ends here, whatever happens
  whenShown.setSingleShot(true);
  QObject::connect(&whenShown, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    seen = true;
    const bool exposed = QTest::qWaitForWindowExposed(modal);
    verifyFits(modal);
    modal->close();
    QVERIFY(exposed);
  });
  whenShown.start(0);
  open();
  QVERIFY(seen);
}

}  // namespace

class WindowFitTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    initDataResources();
    // The screen the run was set up for, in the windows' own pixels.
    const QString expected = qEnvironmentVariable("QUELLOR_SCREEN");
    QVERIFY2(!expected.isEmpty(), "QUELLOR_SCREEN names the screen, as 1024x768");
    const QSize size = QGuiApplication::primaryScreen()->availableGeometry().size();
    QCOMPARE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), expected);
  }

  void theMainWindowWithALargeConfiguration() {
    ShellWindow w;
    showAndVerify(*w.window);
    w.newModel(ModelId::Tarsel);
    QVERIFY(w.view());
    w.view()->expandAll();
    verifyFits(w.window.get());
    // The frame of the window fits as well, not only its inside.
    QVERIFY(w.window->x() >= w.window->screen()->availableGeometry().x());

    // The firmware notice is whole in a window of its full width; in one
    // narrowed to a 640 pixels wide screen it is cut short with "…" and its
    // tip still says it all.
    auto* notice = qobject_cast<StatusNotice*>(w.window->statusPanel(4));
    QVERIFY(notice);
    QCOMPARE(notice->text(), QStringLiteral("Прошивка: заготовка"));
    QVERIFY(!notice->toolTip().isEmpty());
    if (w.window->width() >= 680) {
      QCOMPARE(notice->shownText(), notice->text());
    } else {
      QVERIFY2(notice->shownText().endsWith(QChar(0x2026)) &&
                   notice->text().startsWith(notice->shownText().chopped(1)) && notice->shownText().size() > 5,
               qPrintable(notice->shownText()));
    }
  }

  void theModelDialog() {
    ShellWindow w;
    w.window->show();
    TfrmSelect dialog(w.catalogue, w.window.get());
    showAndVerify(dialog);
    dialog.cbxSelect->showPopup();
    QTRY_VERIFY(dialog.cbxSelect->view()->isVisible());
    QWidget* popup = dialog.cbxSelect->view()->window();
    QVERIFY2(popup->screen()->availableGeometry().contains(popup->frameGeometry()), qPrintable(text(popup->frameGeometry())));
    dialog.cbxSelect->hidePopup();
  }

  void thePortDialog() {
    ShellWindow w;
    w.window->show();
    QTemporaryDir dir;
    const isp::SimulationOptions sim = isp::parseSimulationOptions({QStringLiteral("Quellor"), QStringLiteral("--simulate")});
    const auto clock = isp::createClock(sim);
    const auto kit = isp::createPortKit(sim, *clock);
    QVERIFY(isp::startPortKit(*kit, w.prompt));
    isp::LptPortSetting port(dir.filePath(QStringLiteral("settings.ini")));
    TfrmSelectPort dialog(*kit, port, w.window.get());
    showAndVerify(dialog);
    dialog.close();
    isp::stopPortKit(*kit);
  }

  void theAboutWindowAndTheSplash() {
    ShellWindow w;
    w.window->show();
    TfrmAbout about(w.window.get());
    showAndVerify(about);
    TfrmMainStart splash;
    showAndVerify(splash);
  }

  void theReportPreview() {
    ShellWindow w;
    w.window->show();
    WindowReport report(*w.window, w.catalogue, *w.inspector);
    bool shown = false;
    report.showPreview = [&](ReportPreview& preview) {
      shown = true;
      showAndVerify(preview);
    };
    w.newModel(ModelId::Tarsel);
    report.run();
    QVERIFY(shown);
  }

  void theReadingBackDialog() {
    ShellWindow w;
    w.window->show();
    QStringList captions;
    for (const ModelInfo& m : modelTable()) captions << QString::fromUtf8(m.caption);
    const std::unique_ptr<QInputDialog> dialog = candidateDialog(w.window.get(), captions);
    showAndVerify(*dialog);
  }

  void theSeriesDialogAndItsQuestions() {
    ShellWindow w;
    w.window->show();
    const QList<SeriesParameter> parameters{
        {QStringLiteral("Ipaddr"), QStringLiteral("Адрес в сети"), 1},
        {QStringLiteral("Zadvklsl1"), QStringLiteral("Время готовности извещателя к работе (сек.) / Шлейф №1"), 13}};
    SeriesPlanDialog dialog(parameters, QStringLiteral("/home/installer/Документы/Тарсель-серия.csv"), {},
                            w.window.get());
    showAndVerify(dialog);
    MessageBoxDialogue boxes(w.window.get());
    verifyModal([&] { static_cast<void>(boxes.ready(12, QStringLiteral("Ipaddr"), 23)); });
    verifyModal([&] {
      static_cast<void>(boxes.failed(12, QStringLiteral("Микросхема не отвечает. Проверьте подключение кабеля.")));
    });
  }

  void theMessagesAndTheFileDialogs() {
    ShellWindow w;
    w.window->show();
    suite::MessageBoxPrompt prompt(w.window.get());
    verifyModal([&] {
      prompt.show(suite::MessageType::Warning,
                  QStringLiteral("Не удалось открыть описание программы: не найдена программа для просмотра.\r"
                                 "Откройте файл в браузере сами (он доступен, пока открыт конфигуратор):\r"
                                 "/tmp/quellor-a1b2c3/quellor.html"),
                  suite::Ok);
    });
    w.window->openDialogHook = nullptr;
    w.window->saveDialogHook = nullptr;
    verifyModal([&] { w.window->chooseFileToOpen(); });
    verifyModal([&] { w.window->chooseFileToSave(); });
  }
};

QTEST_MAIN(WindowFitTest)
#include "WindowFitTest.moc"
