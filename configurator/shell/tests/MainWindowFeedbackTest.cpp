// What the main window tells the user around the commands: the status bar
// at any size, the look while programming runs, the manual without a
// viewer, the window title, the model dialog, and the program's answers
// on the terminal.
#include "ConnectionCheckDialog.h"
#include "HelpWindow.h"
#include "QuellorApplication.h"
#include "ShellWindowFixture.h"
#include "TfrmSelect.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

using namespace quellor;
using quellor::testing::ShellWindow;

class MainWindowFeedbackTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { setUpQuellorApplication(); }

  void theStatusBarShowsWholeTextsAndKeepsItsPanels() {
    ShellWindow w;
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    auto* label = w.window->findChild<QLabel*>(QStringLiteral("lblProcess"));
    QVERIFY(label);
    for (const QString& text : {QStringLiteral("Программирование"), QStringLiteral("Загрузка параметров"),
                                QStringLiteral("Ожидаем освобождения порта: 99")}) {
      w.window->progressSink().setProcessText(text);
      QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(), qPrintable(text));
    }

    // A hint of a tool button or menu item never blanks the panels.
    QStatusTipEvent tip(QStringLiteral("Старт программирования"));
    QCoreApplication::sendEvent(w.window->menuAction(QStringLiteral("btnStart"))->parent(), &tip);
    QCoreApplication::processEvents();
    QVERIFY(w.window->statusBar()->currentMessage().isEmpty());
    for (int i = 1; i <= 3; ++i) QVERIFY2(w.window->statusPanel(i)->isVisible(), qPrintable(QString::number(i)));

    // At the smallest window the panels sit side by side inside the bar.
    QVERIFY(w.window->minimumWidth() >= 600);
    w.window->resize(w.window->minimumSize());
    QTRY_COMPARE(w.window->size(), w.window->minimumSize());
    QStatusBar* bar = w.window->statusBar();
    QList<QWidget*> parts{label->parentWidget()};
    for (int i = 1; i <= 4; ++i) parts << w.window->statusPanel(i);
    QTRY_VERIFY(parts.last()->geometry().right() <= bar->contentsRect().right());
    for (int i = 0; i + 1 < parts.size(); ++i)
      QVERIFY2(parts[i]->geometry().right() < parts[i + 1]->geometry().left(), qPrintable(QString::number(i)));
    QVERIFY(label->geometry().right() < w.window->findChild<QProgressBar*>(QStringLiteral("pbrProcess"))->geometry().left());
  }

  void whileProgrammingRunsTheCommandsLookDisabledAndTheCursorIsBusy() {
    ShellWindow w;
    w.window->show();
    struct Seen {
      bool anyCommandEnabled = true;
      bool gridEnabled = true;
      Qt::CursorShape cursor = Qt::ArrowCursor;
    } seen;
    PortServices ports;
    ports.portUsable = [] { return true; };
    ports.program = [&](int) {
      seen.anyCommandEnabled = false;
      for (const char* name : {"mnuNew", "btnNew", "mnuOpen", "mnuSave", "mnuClose", "btnExit", "mnuStart", "btnStart",
                               "mnuLPT", "mnuAbout", "btnManual"})
        seen.anyCommandEnabled = seen.anyCommandEnabled || w.window->menuAction(QString::fromLatin1(name))->isEnabled();
      seen.gridEnabled = w.window->clientPanel()->isEnabled();
      seen.cursor = w.window->cursor().shape();
    };
    w.window->setPortServices(ports);
    w.newModel(ModelId::Kestra);
    QVERIFY(w.window->menuAction(QStringLiteral("btnStart"))->isEnabled());
    w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("btnStart")));
    QVERIFY(!seen.anyCommandEnabled);
    QVERIFY(!seen.gridEnabled);
    QCOMPARE(seen.cursor, Qt::BusyCursor);

    // Afterwards everything is as the enable rules say.
    for (const char* name : {"mnuNew", "mnuOpen", "mnuClose", "btnExit", "mnuStart", "mnuLPT", "mnuAbout"})
      QVERIFY2(w.window->menuAction(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(w.window->clientPanel()->isEnabled());
    QCOMPARE(w.window->cursor().shape(), Qt::ArrowCursor);
  }

  // "Проверка подключения…" under "Настройка", after the port choice: it
  // shows the check of this machine, the lines quellor-cli check prints.
  void theConnectionCheckIsInTheSettingsMenuAndShowsTheCheck() {
    ShellWindow w;
    auto* settings = w.window->findChild<QMenu*>(QStringLiteral("mnuSetting"));
    QVERIFY(settings);
    QStringList names;
    for (const QAction* a : settings->actions()) names << a->objectName();
    QCOMPARE(names, QStringList({QStringLiteral("mnuLPT"), QStringLiteral("mnuConnectionCheck")}));
    QCOMPARE(w.window->menuAction(QStringLiteral("mnuConnectionCheck"))->text(), QStringLiteral("Проверка подключения…"));

    QStringList shown;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<suite::connection::ConnectionCheckDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      shown = dialog->shownLines();
      dialog->reject();
    });
    w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuConnectionCheck")));
    const suite::connection::ProcessUserGroups user;
    QCOMPARE(shown, suite::connection::checkText(suite::connection::runConnectionCheck(user)));
  }

  // "Открыть в браузере" of the help window: without a viewer the user is
  // told where the manual's file is.
  void theManualWithoutAViewerSaysWhereItsFileIs() {
    ShellWindow w;
    w.window->manualPath = QStringLiteral("/tmp/quellor-test/quellor.html");
    QUrl asked;
    w.window->openUrl = [&](const QUrl& url) {
      asked = url;
      return false;
    };
    w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuManual")));
    QVERIFY(w.window->helpWindow());
    QAction* inBrowser = w.window->helpWindow()->action(QStringLiteral("actOpenInBrowser"));
    QVERIFY(inBrowser && inBrowser->isVisible());
    inBrowser->trigger();
    QCOMPARE(asked, QUrl::fromLocalFile(w.window->manualPath));
    QCOMPARE(w.prompt.shown().size(), std::size_t{1});
    QVERIFY(w.prompt.shown().back().text.contains(w.window->manualPath));

    w.window->openUrl = [](const QUrl&) { return true; };
    inBrowser->trigger();
    QCOMPARE(w.prompt.shown().size(), std::size_t{1});  // shown: nothing to say
  }

  // The processor clock is measured between the window's creation and its
  // showing; the start screen's first tick still comes after the window is
  // on the screen, not at once as an overdue tick would.
  void theStartScreenCountsItsTicksFromTheWindowShown() {
    ShellWindow w;
    auto* ticks = w.window->findChild<QTimer*>(QStringLiteral("tmrShowMainStart"));
    QVERIFY(ticks);
    ticks->start();  // as after the window's creation in the program
    QThread::msleep(150);  // the measurement
    QElapsedTimer showing;
    showing.start();
    w.window->show();
    // Restarted by the showing: time left, unless showing itself took a tick.
    const int left = ticks->remainingTime();
    QVERIFY2(left > 0 || showing.elapsed() >= 100, qPrintable(QString::number(left)));
    const auto splash = [] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmMainStart")) return true;
      return false;
    };
    QVERIFY(!splash());
    QTRY_VERIFY(splash());  // made at the first tick
    ticks->stop();
  }

  void theTitleNamesTheModelAndTheFileOnce() {
    QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    ShellWindow w;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.tlc"));
    w.newModel(ModelId::Tarsel);
    w.window->saveDialogHook = [&] { return std::optional<QString>(file); };
    w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuSave")));
    const QString title = w.window->windowTitle();
    QVERIFY2(title.startsWith(QStringLiteral("Конфигуратор. ")) && title.endsWith(QStringLiteral(". ") + file),
             qPrintable(title));
    QCOMPARE(title.count(QStringLiteral("Конфигуратор")), 1);
  }

  void savingValuesTheFileDoesNotKeepSaysSoOnceInTheStatusBar() {
    struct Case {
      ModelId model;
      const char* row;
      const char* lost;  // the path shown in the notice; none when the file keeps the value
    };
    const Case cases[] = {
        {ModelId::TarselIMP, "Sp_rely2", "Специальный режим / К2"},
        {ModelId::TarselPT, "Rel1_p3", nullptr},  // the mirrored flags come back from the stored ones
    };
    for (const Case& c : cases) {
      ShellWindow w;
      QTemporaryDir dir;
      w.newModel(c.model);
      QVERIFY(w.host().edit(QString::fromLatin1(c.row), QStringLiteral("1")).accepted());
      w.window->saveDialogHook = [&] { return std::optional<QString>(dir.filePath(QStringLiteral("a.tlc"))); };
      w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuSave")));
      QVERIFY(!w.open()->Modified);
      // The panel says it briefly, its tip in full.
      const QString brief = w.window->statusPanel(4)->text();
      const QString message = w.window->statusPanel(4)->toolTip();
      if (!c.lost) {
        QVERIFY2(!message.contains(QStringLiteral("не хранятся")), qPrintable(message));
        QVERIFY2(!brief.contains(QStringLiteral("не хранятся")), qPrintable(brief));
        continue;
      }
      QVERIFY2(brief.startsWith(QStringLiteral("Не хранятся в файле, программируйте до закрытия: ")), qPrintable(brief));
      QVERIFY2(message.startsWith(QStringLiteral("Значения не хранятся в файле конфигурации и попадут в прибор")),
               qPrintable(message));
      for (const QString& text : {brief, message}) {
        QVERIFY2(text.contains(QString::fromUtf8(c.lost)), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("хранятся")), 1);
      }
      QVERIFY2(message.contains(QStringLiteral("только если запрограммировать его до закрытия конфигурации")),
               qPrintable(message));
      // Said once: the next command takes it away.
      w.window->openUrl = [](const QUrl&) { return true; };
      w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuManual")));
      QVERIFY(!w.window->statusPanel(4)->text().contains(QStringLiteral("хранятся")));
    }
  }

  void theModelDialogShowsFiveRowsAndSaysWhatToDo() {
    ShellWindow w;
    TfrmSelect dialog(w.catalogue);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.lblHint->text().isEmpty() && dialog.lblHint->isVisible());
    QVERIFY(!dialog.cbxSelect->placeholderText().isEmpty());
    dialog.cbxSelect->showPopup();
    QAbstractItemView* list = dialog.cbxSelect->view();
    QTRY_VERIFY(list->isVisible());
    int fiveRows = 0;
    for (int i = 0; i < 5; ++i) fiveRows += list->sizeHintForRow(i);
    const int shown = list->viewport()->height();
    QVERIFY2(shown <= fiveRows + 8 && shown >= list->sizeHintForRow(0), qPrintable(QString::number(shown)));
    dialog.cbxSelect->hidePopup();
  }

  // Ctrl+N, then Alt+Down opens the list at once: the list has the keyboard.
  void theModelDialogTakesTheKeyboardAtOnce() {
    ShellWindow w;
    w.window->modelDialogHook = nullptr;
    w.window->show();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QString focused;
    bool listOpened = false;
    QTimer whenShown;  // ends with the test, whatever happens
    whenShown.setSingleShot(true);
    QObject::connect(&whenShown, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<TfrmSelect*>(QApplication::activeModalWidget());
      if (!dialog) return;
      struct Closing {
        QDialog* dialog;
        ~Closing() { dialog->reject(); }
      } closing{dialog};
      if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 2000)) return;
      QWidget* focus = QApplication::focusWidget();
      focused = focus ? focus->objectName() : QString();
      if (!focus) return;
      QTest::keyClick(focus, Qt::Key_Down, Qt::AltModifier);
      listOpened = QTest::qWaitFor([&] { return dialog->cbxSelect->view()->isVisible(); }, 1000);
      dialog->cbxSelect->hidePopup();
    });
    whenShown.start(0);
    QTest::keyClick(w.window.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(focused, QStringLiteral("cbxSelect"));
    QVERIFY(listOpened);
    QVERIFY(!w.open());  // cancelled: no configuration
  }

  // The real program, started as a user would from a terminal.
  void theProgramAnswersOnTheTerminalWithoutAWindow() {
    auto run = [](const QStringList& arguments, bool display) {
      QProcess process;
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QLatin1String(name));
      if (display) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      process.setProcessEnvironment(environment);
      process.start(QStringLiteral(QUELLOR_PROGRAM), arguments);
      process.waitForFinished(20000);
      return std::tuple{process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                        QString::fromLocal8Bit(process.readAllStandardError())};
    };
    const auto [helpCode, help, helpErrors] = run({QStringLiteral("--help")}, false);
    QCOMPARE(helpCode, 0);
    QVERIFY2(help.contains(QStringLiteral("--simulate")) && help.contains(QStringLiteral("admin")), qPrintable(help));
    const auto [versionCode, version, versionErrors] = run({QStringLiteral("--version")}, false);
    QCOMPARE(versionCode, 0);
    QVERIFY2(version.startsWith(QStringLiteral("Quellor 0.25.33.416")), qPrintable(version));
    const auto [code, out, errors] = run({QStringLiteral("admin")}, false);
    QVERIFY(code != 0);
    QVERIFY2(errors.startsWith(QStringLiteral("Quellor: нет графического дисплея")), qPrintable(errors));
    QCOMPARE(errors.count(u'\n'), 1);
  }
};

QTEST_MAIN(MainWindowFeedbackTest)
#include "MainWindowFeedbackTest.moc"
