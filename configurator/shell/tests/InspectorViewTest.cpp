// The inspector grid as a user meets it: the divider, cut captions, keys
// typed on a row, keyboard editing, hidden rows and typed values that are
// not items of a list.
#include "DataResources.h"
#include "ShellWindowFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>

using namespace quellor;
using quellor::testing::ShellWindow;

namespace {

QComboBox* openList(InspectorView* view, const ParameterRow& row) {
  return view->editorOpen() ? qobject_cast<QComboBox*>(view->indexWidget(view->indexFromItem(view->itemOf(row), 1)))
                            : nullptr;
}

// Where the keys typed into the open editor go.
QWidget* editorKeys(InspectorView* view) {
  QWidget* editor = view->indexWidget(view->currentIndex().siblingAtColumn(1));
  if (auto* box = qobject_cast<QComboBox*>(editor); box && box->lineEdit()) return box->lineEdit();
  return editor;
}

// Enter in the open editor: the grid takes the value once the key is handled.
void pressEnter(InspectorView* view) {
  QTest::keyClick(editorKeys(view), Qt::Key_Return);
  QCoreApplication::processEvents();
}

}  // namespace

class InspectorViewTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { initDataResources(); }

  void theDividerSitsAtHalfTheWidthUntilDraggedAndCutCaptionsShowInFull() {
    ShellWindow w;
    w.newModel(ModelId::Tarsel);
    w.window->resize(1200, 700);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    InspectorView* view = w.view();
    QTRY_COMPARE(view->columnWidth(0), view->viewport()->width() / 2);
    QVERIFY(view->columnWidth(0) > 450);
    w.window->resize(800, 600);
    QTRY_COMPARE(view->columnWidth(0), view->viewport()->width() / 2);

    // The divider can be dragged, and stays where the user left it.
    QVERIFY(!view->isHeaderHidden());
    view->header()->resizeSection(0, 180);
    w.window->resize(1000, 650);
    QTest::qWait(20);
    QCOMPARE(view->columnWidth(0), 180);

    // A caption cut by its column is offered in full; one that fits is not.
    const ParameterRow* readiness = nullptr;
    for (int i = 0; i < w.tree()->rowCount() && !readiness; ++i)
      if (w.tree()->row(i).caption().startsWith(QStringLiteral("Время готовности извещателя")))
        readiness = &w.tree()->row(i);
    QVERIFY(readiness);
    QTreeWidgetItem* item = w.select(*readiness);
    const QPoint caption = view->visualItemRect(item).topLeft() + QPoint(5, 3);
    QCOMPARE(view->cutTextAt(caption), readiness->caption());
    view->header()->resizeSection(0, 900);
    QCOMPARE(view->cutTextAt(view->visualItemRect(item).topLeft() + QPoint(5, 3)), QString());
  }

  // A key typed on a row starts an edit of its value, wherever the row was
  // clicked; the caption stays.
  void aKeyTypedOnARowEditsTheValueAndNeverTheCaption_data() {
    QTest::addColumn<int>("column");
    QTest::newRow("caption selected") << 0;
    QTest::newRow("value selected") << 1;
  }
  void aKeyTypedOnARowEditsTheValueAndNeverTheCaption() {
    QFETCH(int, column);
    ShellWindow w;
    w.newModel(ModelId::Tarsel);
    w.window->show();
    InspectorView* view = w.view();
    const ParameterRow* address = w.row(QStringLiteral("Ipaddr"));
    const QString caption = address->caption();
    QTreeWidgetItem* item = w.select(*address, column);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_5);
    QVERIFY(view->editorOpen());
    pressEnter(view);
    QVERIFY(!view->editorOpen());
    QCOMPARE(item->text(0), caption);
    QCOMPARE(address->text(), QStringLiteral("5"));
    QCOMPARE(item->text(1), QStringLiteral("5"));
    QCOMPARE(int{w.open()->Image.rom[0x2F20]}, 5);
  }

  void everyRowCanBeEditedFromTheKeyboard() {
    ShellWindow w;
    w.newModel(ModelId::Tarsel);
    w.window->show();
    InspectorView* view = w.view();
    view->setFocus();

    // F2 opens the editor of a pick row, Escape leaves the value as it was.
    const ParameterRow* address = w.row(QStringLiteral("Ipaddr"));
    const QString before = address->text();
    w.select(*address);
    QTest::keyClick(view, Qt::Key_F2);
    QComboBox* box = openList(view, *address);
    QVERIFY(box);
    QTest::keyClicks(editorKeys(view), QStringLiteral("7"));
    QTest::keyClick(editorKeys(view), Qt::Key_Escape);
    QVERIFY(!view->editorOpen());
    QCOMPARE(address->text(), before);

    // Enter and Space open it too.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
      w.select(*address);
      QTest::keyClick(view, key);
      QVERIFY2(openList(view, *address), qPrintable(QKeySequence(key).toString()));
      QTest::keyClick(editorKeys(view), Qt::Key_Escape);
    }

    // Alt+Down opens the list itself.
    w.select(*address);
    QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier);
    box = openList(view, *address);
    QVERIFY(box);
    QTRY_VERIFY(box->view()->isVisible());
    box->hidePopup();
    QTest::keyClick(editorKeys(view), Qt::Key_Escape);

    // Space toggles a check row and writes it at once.
    const ParameterRow* check = w.row(QStringLiteral("Adr5"));
    QVERIFY(check && check->isCheck());
    const QString checkBefore = check->text();
    w.select(*check);
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(check->text() != checkBefore);

    // Arrows move between rows; Enter on a category folds and unfolds it.
    QTreeWidgetItem* first = view->topLevelItem(0);
    view->setCurrentItem(first, 0);
    first->setExpanded(false);
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(first->isExpanded());
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentItem(), first->child(0));
  }

  // Rows the map hides are not shown, in every model that has some.
  void hiddenRowsAreNotShown_data() {
    QTest::addColumn<int>("model");
    QTest::newRow("Tarsel") << int(ModelId::Tarsel);
    QTest::newRow("Orvino") << int(ModelId::Orvino);
    QTest::newRow("Lumeda A") << int(ModelId::LumedaA);
  }
  void hiddenRowsAreNotShown() {
    QFETCH(int, model);
    ShellWindow w;
    w.newModel(static_cast<ModelId>(model));
    int hidden = 0;
    for (int i = 0; i < w.tree()->rowCount(); ++i) {
      const ParameterRow& row = w.tree()->row(i);
      QCOMPARE(w.view()->itemOf(row)->isHidden(), !row.visible());
      hidden += row.visible() ? 0 : 1;
    }
    if (static_cast<ModelId>(model) == ModelId::Tarsel) {
      QVERIFY(hidden > 0);
      QVERIFY(w.view()->itemOf(*w.row(QStringLiteral("Zumer")))->isHidden());
    }
  }

  // A typed value that is not an item of the list is refused with the map's
  // text; the old value stays in the row and in the image.
  void aTypedValueOutsideTheListIsRefused() {
    ShellWindow w;
    w.newModel(ModelId::Tarsel);
    w.window->show();
    InspectorView* view = w.view();
    view->setFocus();
    const ParameterRow* powerOff = w.row(QStringLiteral("T_viklsl"));
    QVERIFY(powerOff && powerOff->listOnly());
    const QString before = powerOff->text();
    const std::uint8_t stored = w.open()->Image.rom[0x2F28];
    w.select(*powerOff);
    QTest::keyClick(view, Qt::Key_9);  // opens the editor, which then has the focus
    QVERIFY(view->editorOpen());
    QTest::keyClicks(editorKeys(view), QStringLiteral("99"));
    pressEnter(view);
    QCOMPARE(powerOff->text(), before);
    QCOMPARE(view->itemOf(*powerOff)->text(1), before);
    QCOMPARE(w.open()->Image.rom[0x2F28], stored);
    QVERIFY(!w.prompt.shown().empty());
    QVERIFY2(w.prompt.shown().back().text.contains(QStringLiteral("1-30")), qPrintable(w.prompt.texts().join(u'|')));

    // A typed item is taken, in any letter case.
    w.select(*powerOff);
    QTest::keyClick(view, Qt::Key_1);
    QTest::keyClick(editorKeys(view), Qt::Key_2);
    pressEnter(view);
    QCOMPARE(powerOff->text(), QStringLiteral("12"));
    const ParameterRow* purpose = w.row(QStringLiteral("Naz_sl3"));
    w.select(*purpose);
    QTest::keyClick(view, Qt::Key_F2);
    auto* line = qobject_cast<QLineEdit*>(editorKeys(view));
    QVERIFY(line);
    line->setText(QStringLiteral("охранный"));
    pressEnter(view);
    QCOMPARE(purpose->text(), QStringLiteral("Охранный"));
  }

  // A digit code is replaced as a whole by what is typed, however its edit
  // starts, and letters typed into it are dropped: "5a78" typed over "1234"
  // leaves "578".
  void typingOverADigitCodeReplacesItAndDropsLetters_data() {
    QTest::addColumn<QString>("rowName");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<int>("address");  // of the code's high byte
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    for (const char* start : {"key", "F2", "click on the current row"}) {
      QTest::addRow("master code, %s", start) << QStringLiteral("MasterCode") << QString::fromLatin1(start)
                                              << QStringLiteral("5a78") << QStringLiteral("578") << 0xFE << 0x05
                                              << 0x78;
      QTest::addRow("access code, %s", start) << QStringLiteral("AccessCode3") << QString::fromLatin1(start)
                                              << QStringLiteral("7b0x6") << QStringLiteral("706") << 0x04 << 0x07
                                              << 0x06;
    }
  }
  void typingOverADigitCodeReplacesItAndDropsLetters() {
    QFETCH(QString, rowName);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, edited);
    QFETCH(int, address);
    QFETCH(int, high);
    QFETCH(int, low);
    ShellWindow w;
    w.newModel(ModelId::KRM);
    w.window->show();
    InspectorView* view = w.view();
    view->setFocus();
    QVERIFY(w.inspector->host().edit(rowName, QStringLiteral("1234")).accepted());
    const ParameterRow* code = w.row(rowName);
    QVERIFY(code && code->kind() == RowKind::Mask);
    QTreeWidgetItem* item = w.select(*code, 1);

    QString keys = typed;
    if (start == QLatin1String("key")) {
      QTest::keyClick(view, keys.at(0).toLatin1());
      keys.remove(0, 1);
    } else if (start == QLatin1String("F2")) {
      QTest::keyClick(view, Qt::Key_F2);
    } else {
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }
    QTRY_VERIFY(view->editorOpen());
    auto* line = qobject_cast<QLineEdit*>(editorKeys(view));
    QVERIFY(line);
    if (start != QLatin1String("key")) QCOMPARE(line->selectedText(), QStringLiteral("1234"));
    QTest::keyClicks(line, keys);
    QCOMPARE(line->displayText(), edited);
    pressEnter(view);
    QVERIFY2(w.prompt.shown().empty(), qPrintable(w.prompt.texts().join(u'|')));
    QCOMPARE(code->text(), edited);
    QCOMPARE(int{w.open()->Image.eep[static_cast<std::size_t>(address)]}, high);
    QCOMPARE(int{w.open()->Image.eep[static_cast<std::size_t>(address) + 1]}, low);
  }

  // Inside a code a typed digit goes in at the cursor and moves the rest on;
  // it never types over the digit that is there.
  void aDigitTypedInsideACodeIsInsertedNotTypedOver() {
    ShellWindow w;
    w.newModel(ModelId::KRM);
    w.window->show();
    InspectorView* view = w.view();
    view->setFocus();
    QVERIFY(w.inspector->host().edit(QStringLiteral("MasterCode"), QStringLiteral("1234")).accepted());
    const ParameterRow* code = w.row(QStringLiteral("MasterCode"));
    w.select(*code, 1);
    QTest::keyClick(view, Qt::Key_F2);
    auto* line = qobject_cast<QLineEdit*>(editorKeys(view));
    QVERIFY(line);
    QTest::keyClick(line, Qt::Key_End);
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClicks(line, QStringLiteral("9x"));
    QCOMPARE(line->displayText(), QStringLiteral("9123"));
    // A full code takes no more digits.
    QTest::keyClicks(line, QStringLiteral("8"));
    QCOMPARE(line->displayText(), QStringLiteral("9123"));
    pressEnter(view);
    QCOMPARE(code->text(), QStringLiteral("9123"));
    QCOMPARE(int{w.open()->Image.eep[0xFE]}, 0x91);
    QCOMPARE(int{w.open()->Image.eep[0xFF]}, 0x23);
  }

  void typingIntoAListStopsAtItsFieldsLength() {
    ShellWindow w;
    w.newModel(ModelId::LumedaA);
    w.window->show();
    InspectorView* view = w.view();
    view->setFocus();
    const ParameterRow* message = w.row(QStringLiteral("AlarmMessage1"));
    QVERIFY(message && message->kind() == RowKind::Pick && !message->listOnly() && message->maxLength() == 5);
    w.select(*message);
    QTest::keyClick(view, Qt::Key_F2);
    QVERIFY(view->editorOpen());
    QTest::keyClicks(editorKeys(view), QStringLiteral("ABCDEFG"));  // keyClicks types Latin-1 only
    pressEnter(view);
    QCOMPARE(message->text(), QStringLiteral("ABCDE"));
    QVERIFY2(w.prompt.shown().empty(), qPrintable(w.prompt.texts().join(u'|')));
  }
};

QTEST_MAIN(InspectorViewTest)
#include "InspectorViewTest.moc"
