// The window of a zone-input programmer: the event lists and the form's size as parts come and go.
#include "ZoneWindowSupport.h"

using namespace zonewindow;

class ZoneWindowLayoutTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void eventListsShareOneModel();
  void theFormKeepsItsSizeWhenPartsComeAndGo();
  void eventListsOpenWithTwentyRows();
};

void ZoneWindowLayoutTest::initTestCase() {
  QVERIFY(gProgram && gFacts);
  qInfo("program %s", gProgram->id);
}

// Switching the key panel, the two-frequency box or the doubler changes
// neither the window's size nor the place of any other control.
void ZoneWindowLayoutTest::theFormKeepsItsSizeWhenPartsComeAndGo() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  const auto layoutNow = [&] {
    QCoreApplication::processEvents();
    h.form->layout()->activate();
    return std::tuple{h.form->size(), h.form->minimumSizeHint(), h.form->BitBtn1->mapTo(h.form.get(), QPoint()),
                      h.form->SpinEdit5->mapTo(h.form.get(), QPoint()),
                      h.form->zoneRows()->Cmbs().back()->mapTo(h.form.get(), QPoint())};
  };
  const auto before = layoutNow();
  QList<QAbstractButton*> toggles{h.form->KeyContact};
  if (gFacts->twoFrequencyZone) toggles << h.form->Freq2;
  if (gFacts->doublerZone) toggles << h.form->Doubler;
  for (QAbstractButton* toggle : toggles) {
    toggle->click();
    QVERIFY2(layoutNow() == before, qPrintable(toggle->objectName()));
  }
  h.form->iBtn->click();
  QVERIFY(layoutNow() == before);
}

// The lists of 256 events open with about twenty rows, not the whole screen.
void ZoneWindowLayoutTest::eventListsOpenWithTwentyRows() {
  FormHarness h(*gProgram);
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  QComboBox* list = h.form->zoneRows()->Cmbs()[0];
  list->showPopup();
  QTRY_VERIFY(list->view()->isVisible());
  const int row = list->view()->sizeHintForRow(0);
  const int shown = list->view()->viewport()->height();
  list->hidePopup();
  QVERIFY2(shown <= 21 * row && shown >= 15 * row, qPrintable(QStringLiteral("%1 / %2").arg(shown).arg(row)));
}

void ZoneWindowLayoutTest::eventListsShareOneModel() {
  FormHarness h(*gProgram);
  for (QComboBox* list : h.form->zoneRows()->Cmbs()) {
    QCOMPARE(list->model(), static_cast<QAbstractItemModel*>(h.form->eventModel()));
    QCOMPARE(list->count(), 256);
  }
  QCOMPARE(h.form->eventModel()->rowCount(), 256);
  QCOMPARE(h.form->zoneRows()->Cmbs()[0]->itemText(86).size(), 18);
  QCOMPARE(h.form->zoneRows()->Cmbs()[0]->itemText(86).trimmed(), QStringLiteral("ВЗЛОМ"));
}

int zonewindow::runZoneWindowLayoutTests(const QStringList& arguments) {
  ZoneWindowLayoutTest test;
  return QTest::qExec(&test, arguments);
}

#include "ZoneWindowLayoutTest.moc"
