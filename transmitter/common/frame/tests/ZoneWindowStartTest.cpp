// The window of a zone-input programmer: start-up, the design values of the controls, the service keys, "Выход" during the wait, the indicator pictures, "Печать" and the About window.
#include "ZoneWindowSupport.h"

using namespace zonewindow;

// Each test builds its own FormHarness. The tests that pass true have no box answering on the
// port, so the start-up wait only ends by a service key or by exit.
class ZoneWindowStartTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void startUpOpensZoneOneAsTheDelayRuleSays();
  void minVodyAddsItsSuffixAndAFlagBit();
  void controlsStartWithTheirDesignValues();
  void ctrlAltInsertEndsTheStartUpWait();
  void otherModifiersWithInsertDoNothing();
  void exitDuringTheStartUpWaitEndsTheProgram();
  void indicatorPicturesSwap();
  void printWithoutAPrinterOffersAPdf();
  void f1OpensTheAboutWindow();
};

// Stops the run if the program or its facts were not set, and logs the program ID.
void ZoneWindowStartTest::initTestCase() {
  QVERIFY(gProgram && gFacts);
  qInfo("program %s", gProgram->id);
}

// The wait and the ready caption are in the window tests every form kind
// shares; a fresh zone-input form opens with its zone 1 rule applied.
void ZoneWindowStartTest::startUpOpensZoneOneAsTheDelayRuleSays() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  // A program whose zone 1 is always delayed opens with the delayed alarm
  // on opening (NC1 is checked), the closing list empty and the sirens of
  // the alarm edge.
  tx::ZoneRowsPanel* zones = h.form->zoneRows();
  // The closing list always opens at 0. The opening list shows the delayed alarm only where zone 1
  // is delayed at start. Its siren is checked only when that holds and the sirens also stay under
  // a delay.
  const int opening = gFacts->zoneOneDelayedAtStart ? gFacts->delayedEntry : gFacts->openings[0];
  QCOMPARE(zones->Cmbs()[0]->currentIndex(), 0);
  QCOMPARE(zones->Cmbs()[1]->currentIndex(), opening);
  QCOMPARE(zones->Sirens()[1]->isChecked(), gFacts->zoneOneDelayedAtStart && gFacts->sirensStayUnderADelay);
  QVERIFY(!zones->Sirens()[0]->isChecked());
  QVERIFY(!zones->Sirens()[1]->isHidden());
}

void ZoneWindowStartTest::minVodyAddsItsSuffixAndAFlagBit() {
  FormHarness h(*gProgram);
  QFile file(h.settingsPath());
  // A settings file with ComPort=3 and the МинВоды flag, in CP1251 with CRLF line ends, is written
  // before start, so start-up reads it.
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(suite::encodeCp1251(QStringLiteral("[Common]\r\nComPort=3\r\nМинВоды=1\r\n")));
  file.close();
  QVERIFY(h.start());
  QCOMPARE(h.form->windowTitle(), QString::fromUtf16(gFacts->readyCaptionMinVody));
  QVERIFY(h.values().minVody);
  QCOMPARE(h.form->common().comPort, 3);
}

void ZoneWindowStartTest::controlsStartWithTheirDesignValues() {
  FormHarness h(*gProgram);
  auto* f = h.form.get();
  const ZoneProgramFacts& x = *gFacts;
  struct Spin {
    QSpinBox* box;
    // The fields are read in the order minimum, maximum, step and value. Example: SoundTime runs
    // from 2 to 510 in steps of 2 and starts at 120.
    txtest::SpinFacts want;
  };
  const Spin spins[] = {
      {f->SpinEdit1, {1, 7, 1, 1}},   {f->SpinEdit5, {1001, 32000, 1, 1001}}, {f->SpinEdit9, {0, 255, 1, 4}},
      {f->SpinEdit11, {0, 59, 1, 0}}, {f->Dr1, x.debounce},                  {f->RepX, {1, 10, 1, 3}},
      {f->SoundTime, {2, 510, 2, 120}}, {f->ArmDly, x.armDelay},             {f->DisarmDly, x.disarmDelay},
  };
  for (const Spin& s : spins) {
    QCOMPARE(s.box->minimum(), s.want.minimum);
    QCOMPARE(s.box->maximum(), s.want.maximum);
    QCOMPARE(s.box->singleStep(), s.want.step);
    QCOMPARE(s.box->value(), s.want.value);
  }
  // Only DisarmDly depends on the program; ArmDly is enabled everywhere.
  QCOMPARE(f->DisarmDly->isEnabled(), x.disarmDelayEnabled);
  QVERIFY(f->ArmDly->isEnabled());
  tx::ZoneRowsPanel* zones = f->zoneRows();
  const int z = x.zones;
  // A form with z zones has z NC boxes, z-1 H24 boxes (zone 1 has none) and two sirens and two
  // lists per zone. Example: z 16 gives 32 lists.
  QCOMPARE(int(zones->NCs().size()), z);
  QCOMPARE(int(zones->H24s().size()), z - 1);
  QCOMPARE(int(zones->Sirens().size()), 2 * z);
  QCOMPARE(int(zones->Cmbs().size()), 2 * z);
  QCOMPARE(zones->Sirens()[0]->isEnabled(), x.zoneOneSirensEnabled);
  QCOMPARE(zones->Sirens()[1]->isEnabled(), x.zoneOneSirensEnabled);
  QVERIFY(zones->Sirens()[2]->isEnabled());
  // The tables hold the form's own controls in slot order.
  QCOMPARE(zones->Sirens()[13]->objectName(), QStringLiteral("CheckBox14"));
  // Slot 14 onward does not follow the slot numbers: slot 14 is CheckBox26 and H24s slot 9 is
  // H24A. So the tables, not the names, give the slot order.
  QCOMPARE(zones->H24s()[5]->objectName(), QStringLiteral("H246"));
  QCOMPARE(zones->Cmbs()[13]->objectName(), QStringLiteral("Cmb14"));
  if (z == 16) {
    QCOMPARE(zones->Sirens()[14]->objectName(), QStringLiteral("CheckBox26"));
    QCOMPARE(zones->Sirens()[27]->objectName(), QStringLiteral("CheckBox41"));
    QCOMPARE(zones->Sirens()[31]->objectName(), QStringLiteral("CheckBox50"));
    QCOMPARE(zones->H24s()[9]->objectName(), QStringLiteral("H24A"));
    QCOMPARE(zones->Cmbs()[31]->objectName(), QStringLiteral("Cmb32"));
    QCOMPARE(f->findChild<QCheckBox*>(QStringLiteral("H24F")), zones->H24s()[14]);
  } else {
    // In other forms there is no NC8 or Cmb15.
    QVERIFY(!f->findChild<QCheckBox*>(QStringLiteral("NC8")));
    QVERIFY(!f->findChild<QComboBox*>(QStringLiteral("Cmb15")));
  }
  for (int k = 1; k <= z; ++k) {
    QVERIFY(zones->NCs()[k - 1]->isChecked());
    if (k >= 2) QCOMPARE(zones->H24s()[k - 2]->isChecked(), k >= 5);
    QCOMPARE(zones->Cmbs()[2 * k - 2]->currentIndex(), 0);
    QCOMPARE(zones->Cmbs()[2 * k - 1]->currentIndex(), x.openings[k - 1]);
    QVERIFY(!zones->Sirens()[2 * k - 2]->isChecked());
    QCOMPARE(zones->Sirens()[2 * k - 1]->isChecked(), k >= 2 && x.openingSirensChecked);
  }
  QCOMPARE(zones->Cmbs()[9]->currentText().trimmed(), QStringLiteral("ПОЖАР В ЗОНЕ 5."));
  QCOMPARE(zones->Cmbs()[11]->currentText().trimmed(), QStringLiteral("ТРЕВОЖНАЯ КНОПКА"));
  QVERIFY(f->iBtn->isChecked());
  QCOMPARE(f->iBtn->text(), QStringLiteral("\"Таблетка\""));
  QVERIFY(f->indicator()->redInArming());
  QVERIFY(f->keyGroup()->ArmWhenClose->isChecked());
  QVERIFY(f->keyGroup()->DisarmWhenClose->isChecked());
  QCOMPARE(f->keyGroup()->KbdCode->text(), QStringLiteral("5860"));
  QCOMPARE(f->keyGroup()->KbdCodeEnter->isHidden(), !x.keyboardCode);
  QCOMPARE(f->keyGroup()->KbdCode->isHidden(), !x.keyboardCode);
  // ListBox2 shows the slot numbers 1 to 16 and cannot be used.
  QCOMPARE(f->keyGroup()->ListBox2->count(), 16);
  QCOMPARE(f->keyGroup()->ListBox2->item(15)->text(), QStringLiteral("16"));
  QVERIFY(!f->keyGroup()->ListBox2->isEnabled());
  QCOMPARE(f->Freq2->isHidden(), x.twoFrequencyZone == 0);
  QCOMPARE(f->Doubler->isHidden(), x.doublerZone == 0);
  QCOMPARE(f->SMS->isHidden(), !x.smsBox);
  QCOMPARE(f->Panel2->text(), QString::fromUtf16(x.modelLabel));
  // The gauge's maximum depends on the program, and the gauge starts empty.
  QCOMPARE(f->Gauge1->maximum(), x.gaugeMaximum);
  QCOMPARE(f->Gauge1->value(), 0);
  QVERIFY(f->Panel1->text().isEmpty());
}

void ZoneWindowStartTest::ctrlAltInsertEndsTheStartUpWait() {
  FormHarness h(*gProgram, true);  // no programmer on the port
  int pumps = 0;
  // pumpHook runs on each pass of the start-up wait. On the 50th pass Ctrl+Alt+Insert ends the
  // wait and shows BitBtn6.
  h.form->pumpHook = [&] {
    if (++pumps == 50) QTest::keyClick(h.form->SpinEdit5, Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
  };
  QVERIFY(h.start());
  QVERIFY(pumps >= 50);
  QVERIFY(!h.form->BitBtn6->isHidden());
  QCOMPARE(h.form->windowTitle(), ready());
  QVERIFY(h.form->BitBtn1->isEnabled());
  // Key reading could not start: the programmer does not answer.
  QCOMPARE(texts(h.prompt), QStringList{QStringLiteral("Нет отклика от программатора")});
  // After the wait, key reading fails with one prompt and stays detached, yet the window remains
  // open and ready.
  QVERIFY(!h.form->link().keyReadingAttached());
  QVERIFY(h.form->isVisible());
  // The service key hides "В файл" again.
  QTest::keyClick(h.form.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier);
  // Ctrl+Alt+Insert with the keypad modifier also counts as the service key, and it toggles
  // BitBtn6 back to hidden.
  QVERIFY(h.form->BitBtn6->isHidden());
}

void ZoneWindowStartTest::otherModifiersWithInsertDoNothing() {
  FormHarness h(*gProgram, true);
  int pumps = 0;
  bool shownDuringWait = false;
  h.form->pumpHook = [&] {
    ++pumps;
    // Passes 20 to 22 send Insert with Shift added, with Ctrl alone and with Alt alone. None of
    // them may end the wait.
    if (pumps == 20) QTest::keyClick(h.form.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (pumps == 21) QTest::keyClick(h.form.get(), Qt::Key_Insert, Qt::ControlModifier);
    if (pumps == 22) QTest::keyClick(h.form.get(), Qt::Key_Insert, Qt::AltModifier);
    if (pumps == 2000) {
      // On pass 2000 the hook records whether either sign of a finished wait showed, then presses
      // BitBtn2 to leave.
      shownDuringWait = !h.form->BitBtn6->isHidden() || h.form->BitBtn1->isEnabled();
      h.form->BitBtn2->click();
    }
  };
  QVERIFY(!h.start());  // ended with "Выход": the wait went on until then
  QVERIFY(pumps >= 2000);
  QVERIFY(!shownDuringWait);
  QCOMPARE(h.programEnded, 1);
}

void ZoneWindowStartTest::exitDuringTheStartUpWaitEndsTheProgram() {
  FormHarness h(*gProgram, true);
  h.form->pumpHook = [&] {
    // The exitRequested check makes the hook close the window only once. Later passes just let the
    // wait notice the request.
    if (!h.form->exitRequested()) h.form->close();  // the window's close box counts as "Выход"
  };
  QVERIFY(!h.start());
  QCOMPARE(h.programEnded, 1);
  QVERIFY(h.prompt.shown().empty());
  // Leaving the wait ends the program once, without any prompt, and the window never becomes
  // ready.
  QVERIFY(!h.form->ready());
}

void ZoneWindowStartTest::indicatorPicturesSwap() {
  FormHarness h(*gProgram);
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  tx::IndicatorPanel* indicator = h.form->indicator();
  // The layout is activated before comparing the pictures' heights, so a swap shows at once.
  const auto redAbove = [&] {
    indicator->layout()->activate();
    return indicator->Image1->y() < indicator->Image2->y();
  };
  QVERIFY(redAbove());
  // A click on either picture or either label swaps them.
  QTest::mouseClick(indicator->Image2, Qt::LeftButton);
  QVERIFY(!indicator->redInArming());
  QVERIFY(!redAbove());
  // The zone values follow each swap of the pictures.
  QVERIFY(!h.values().redLedInArming);
  QTest::mouseClick(indicator->findChildren<QLabel*>().front(), Qt::LeftButton);
  QVERIFY(indicator->redInArming());
  QVERIFY(redAbove());
  QVERIFY(h.values().redLedInArming);
}

void ZoneWindowStartTest::printWithoutAPrinterOffersAPdf() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  // Both the printer check and the file dialog are replaced, so the test needs no real printer or
  // dialog. The queued Yes answers the question.
  h.form->printer().printerAvailable = [] { return false; };
  const QString pdf = h.dir.filePath(QStringLiteral("form.pdf"));
  h.form->printer().pdfFileDialog = [&](QWidget*, const QString&) { return std::optional<QString>(pdf); };
  h.prompt.queueAnswer(suite::Yes);
  QTest::mouseClick(h.form->BitBtn5, Qt::LeftButton);
  // The question, then where the file went.
  QCOMPARE(texts(h.prompt),
           (QStringList{QStringLiteral("Принтер не настроен. Сохранить страницу в файл PDF?"),
                        QStringLiteral("Страница сохранена в файл PDF:\r") + QDir::toNativeSeparators(pdf)}));
  // The second message joins its text and the native path with a carriage return.
  QCOMPARE(h.prompt.shown().back().type, suite::MessageType::Information);
  QFile file(pdf);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QVERIFY(file.read(5) == "%PDF-");
  QVERIFY(file.size() > 10000);  // the window's picture is in it

  // "Нет": nothing is written.
  QFile::remove(pdf);
  // The prompt is cleared and No is queued, so the only message left is the question itself.
  h.prompt.clear();
  h.prompt.queueAnswer(suite::No);
  QTest::mouseClick(h.form->BitBtn5, Qt::LeftButton);
  QVERIFY(!QFile::exists(pdf));
  QCOMPARE(h.prompt.shown().size(), std::size_t{1});
}

void ZoneWindowStartTest::f1OpensTheAboutWindow() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  // F1 works even with focus on a child control. The About window is a separate top-level window
  // at 580×450 that draws at least three frames.
  QTest::keyClick(h.form->SpinEdit1, Qt::Key_F1);
  tx::AboutWindow* about = h.form->aboutWindow();
  QVERIFY(about);
  QCOMPARE(about->windowTitle(), QStringLiteral("About \"Nuvik\""));
  QVERIFY(about->isWindow());
  QCOMPARE(about->parentWidget(), nullptr);
  QCOMPARE(about->size(), QSize(580, 450));
  QVERIFY(about->windowFlags() & Qt::WindowMaximizeButtonHint);
  QVERIFY(about->isVisible());
  QTRY_VERIFY(about->framesDrawn() >= 3);
  // A second F1 brings the same window up.
  QTest::keyClick(h.form.get(), Qt::Key_F1);
  // A second F1 must return the same window, not a new one.
  QCOMPARE(h.form->aboutWindow(), about);
  // Hidden or minimised, the plasma stops; shown again, it runs.
  QVERIFY(about->animating());
  about->showMinimized();
  QTRY_VERIFY(!about->animating());
  about->showNormal();
  QTRY_VERIFY(about->animating());
  about->hide();
  QVERIFY(!about->animating());
  // After hide, the frame count must stay the same through a 50 ms wait.
  const int frames = about->framesDrawn();
  QTest::qWait(50);
  QCOMPARE(about->framesDrawn(), frames);
  about->show();
  // Escape closes it.
  QTest::keyClick(about, Qt::Key_Escape);
  // Escape closes the window, and the form then returns no About window.
  QTRY_VERIFY(!h.form->aboutWindow());
}

// Runs every slot of this class with the given arguments and returns QTest's count of failed
// tests.
int zonewindow::runZoneWindowStartTests(const QStringList& arguments) {
  ZoneWindowStartTest test;
  return QTest::qExec(&test, arguments);
}

#include "ZoneWindowStartTest.moc"
