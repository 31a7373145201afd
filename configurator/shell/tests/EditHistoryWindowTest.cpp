// The "Правка" menu of the main window: undo and redo of parameter edits
// through the menu and the shortcuts, the steps named by their rows, repeated
// edits of one row as one step, and the history emptied when the
// configuration closes or another one comes.
#include "DataResources.h"
#include "EditHistory.h"
#include "ParameterTree.h"
#include "ShellWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace quellor;

namespace {

// The window as main() puts it together, without a port, and a folder to
// save into.
struct Window : testing::ShellWindow {
  QTemporaryDir dir;

  QAction* action(const char* name) const { return window->menuAction(QString::fromLatin1(name)); }
  void click(const char* name) { window->OnClickMainMenuEvent(action(name)); }
  // An edit as the grid makes it.
  bool edit(const char* name, const QString& value) {
    const ParameterRow* found = row(QString::fromLatin1(name));
    return found && view()->applyEdit(*found, value);
  }
  QString shown(const char* name) const { return view()->itemOf(*row(QString::fromLatin1(name)))->text(1); }
  int steps() { return window->editHistory().stack().count(); }
};

}  // namespace

class EditHistoryWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { initDataResources(); }

  void theEditMenuStandsBetweenFileAndProgramming() {
    Window w;
    QStringList titles;
    for (QAction* a : w.window->menuBar()->actions()) titles << a->text();
    const qsizetype edit = titles.indexOf(QStringLiteral("Правка"));
    QVERIFY2(edit > 0, qPrintable(titles.join(u'|')));
    QCOMPARE(titles.at(edit - 1), QStringLiteral("Файл"));
    QCOMPARE(titles.at(edit + 1), QStringLiteral("Программирование"));
    const QMenu* menu = w.window->findChild<QMenu*>(QStringLiteral("mnuEdit"));
    QVERIFY(menu);
    QCOMPARE(menu->actions(), (QList<QAction*>{w.action("mnuUndo"), w.action("mnuRedo")}));
    // Ctrl+Z is "Закрыть", as it always was.
    QCOMPARE(w.action("mnuClose")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(w.action("mnuUndo")->shortcut(), QKeySequence(QStringLiteral("Alt+Backspace")));
    QCOMPARE(w.action("mnuRedo")->shortcuts(),
             (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    QCOMPARE(w.action("mnuUndo")->text(), QStringLiteral("Отменить"));
    QCOMPARE(w.action("mnuRedo")->text(), QStringLiteral("Повторить"));
    QVERIFY(!w.action("mnuUndo")->isEnabled() && !w.action("mnuRedo")->isEnabled());
  }

  void editsAreUndoneAndRedoneThroughTheMenuAndTheShortcuts() {
    Window w;
    w.newModel(ModelId::Tarsel);
    QVERIFY(w.open());
    // The refresh armed by loading has run before the user can edit.
    QTRY_VERIFY(!w.inspector->host().refresh().armed());
    w.window->show();
    w.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    TDevices& device = *w.open();
    const std::uint8_t address = device.Image.rom.at(0x2F20);

    QVERIFY(w.edit("Naz_sl3", QStringLiteral("Охранный")));
    QCOMPARE(w.action("mnuUndo")->text(), QStringLiteral("Отменить: Шлейф №3"));
    // The same row again is the same step; back where it began, no step.
    QVERIFY(w.edit("Naz_sl3", QStringLiteral("Пожарный")));
    QCOMPARE(w.steps(), 0);
    QVERIFY(!w.action("mnuUndo")->isEnabled());
    // Also when the refresh has come between: the loop's rows change and
    // change back, and the step goes with them.
    QVERIFY(w.edit("Naz_sl3", QStringLiteral("Охранный")));
    QTRY_VERIFY(w.inspector->host().inspector()->find(u"Typ_iz3")->disabledLook());
    QCOMPARE(w.steps(), 1);
    QVERIFY(w.edit("Naz_sl3", QStringLiteral("Пожарный")));
    QTRY_VERIFY(!w.inspector->host().inspector()->find(u"Typ_iz3")->disabledLook());
    QCOMPARE(w.steps(), 0);
    QVERIFY(!w.action("mnuUndo")->isEnabled());
    QVERIFY(w.edit("Naz_sl3", QStringLiteral("Охранный")));
    QVERIFY(w.edit("Ipaddr", QStringLiteral("31")));
    QCOMPARE(w.steps(), 2);
    QCOMPARE(w.action("mnuUndo")->text(), QStringLiteral("Отменить: Адрес в сети"));

    // Saved, then undone: the configuration is modified again.
    w.window->saveDialogHook = [&w] { return std::optional<QString>(w.dir.filePath(QStringLiteral("p.tlc"))); };
    w.click("mnuSave");
    QVERIFY(!device.Modified && !w.action("mnuSave")->isEnabled());

    w.action("mnuUndo")->trigger();  // the menu item
    QCOMPARE(device.Image.rom.at(0x2F20), address);
    QCOMPARE(w.shown("Ipaddr"), QStringLiteral("1"));
    QVERIFY(device.Modified && w.action("mnuSave")->isEnabled());
    QCOMPARE(w.action("mnuUndo")->text(), QStringLiteral("Отменить: Шлейф №3"));
    QCOMPARE(w.action("mnuRedo")->text(), QStringLiteral("Повторить: Адрес в сети"));

    QTest::keyClick(w.window.get(), Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(w.shown("Naz_sl3"), QStringLiteral("Пожарный"));
    QVERIFY(!w.action("mnuUndo")->isEnabled());
    QCOMPARE(w.action("mnuUndo")->text(), QStringLiteral("Отменить"));
    // The refresh re-armed by the undo gives the loop's rows their look back.
    QTRY_VERIFY(!w.inspector->host().inspector()->find(u"Typ_iz3")->disabledLook());

    QTest::keyClick(w.window.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.shown("Naz_sl3"), QStringLiteral("Охранный"));
    QTRY_VERIFY(w.inspector->host().inspector()->find(u"Typ_iz3")->disabledLook());
    QTest::keyClick(w.window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.shown("Ipaddr"), QStringLiteral("31"));
    QCOMPARE(device.Image.rom.at(0x2F20), 31);
    QVERIFY(!w.action("mnuRedo")->isEnabled());
    QCOMPARE(w.action("mnuRedo")->text(), QStringLiteral("Повторить"));
  }

  void theHistoryIsClearedOnCloseNewAndOpen() {
    Window w;
    w.newModel(ModelId::Tarsel);
    QVERIFY(w.edit("Ipaddr", QStringLiteral("31")));
    QCOMPARE(w.steps(), 1);
    const QString file = w.dir.filePath(QStringLiteral("p.tlc"));
    w.window->saveDialogHook = [&file] { return std::optional<QString>(file); };
    w.click("mnuSave");
    QCOMPARE(w.steps(), 1);  // saving keeps the history

    w.click("mnuClose");
    QVERIFY(!w.open());
    QCOMPARE(w.steps(), 0);
    QVERIFY(!w.action("mnuUndo")->isEnabled());
    QCOMPARE(w.action("mnuUndo")->text(), QStringLiteral("Отменить"));

    w.window->openDialogHook = [&file] { return std::optional<QString>(file); };
    w.click("mnuOpen");
    QVERIFY(w.open());
    QVERIFY(w.edit("Ipaddr", QStringLiteral("7")));
    QCOMPARE(w.steps(), 1);
    w.prompt.queueAnswer(suite::No);  // do not save
    w.newModel(ModelId::Tarsel);
    QCOMPARE(w.steps(), 0);
    QVERIFY(w.edit("Ipaddr", QStringLiteral("7")));
    w.prompt.queueAnswer(suite::No);
    w.click("mnuOpen");
    QCOMPARE(w.shown("Ipaddr"), QStringLiteral("31"));
    QCOMPARE(w.steps(), 0);
    QVERIFY(!w.action("mnuUndo")->isEnabled());
  }
};

QTEST_MAIN(EditHistoryWindowTest)
#include "EditHistoryWindowTest.moc"
