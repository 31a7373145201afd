// The window of a zone-input programmer: the zone 1 delay rule, the boxes that take a zone or set the autotest period, the key list and the keyboard code.
#include "ZoneWindowSupport.h"

using namespace zonewindow;

// Each test builds a fresh FormHarness for the program in gProgram, so every test starts from a
// new settings folder, a new simulated box and a form with its design values. Nothing carries over
// from one test to the next.
class ZoneWindowRulesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void zoneOneDelayRule_data();
  void zoneOneDelayRule();
  void zoneOneListsWithADelaySnapBackWithAWarning();
  void twoFrequencyAndDoublerTakeTheirZones();
  void smsSetsTheLongestAutotestPeriod();
  void keyListRules();
  void keyPanelFollowsTheDevice();
  void keyboardCodeFormatErrors_data();
  void keyboardCodeFormatErrors();
  void keyboardCodeIsAddedAndShownBack();
};

// Stops the whole run before any test if the program or its facts were never set. It logs the
// program ID so that, when several programs run, each block of output names its program.
void ZoneWindowRulesTest::initTestCase() {
  QVERIFY(gProgram && gFacts);
  qInfo("program %s", gProgram->id);
}

// The four rows cover an arming delay with NC1 checked and with NC1 clear, a disarming delay
// alone, and no delay. The test body raises each delay to the program's minimum.
void ZoneWindowRulesTest::zoneOneDelayRule_data() {
  QTest::addColumn<int>("arm");
  QTest::addColumn<int>("disarm");
  QTest::addColumn<bool>("nc1");
  QTest::newRow("arming delay, NC1 checked") << 2 << 0 << true;
  QTest::newRow("arming delay, NC1 clear") << 2 << 0 << false;
  QTest::newRow("disarming delay only") << 0 << 6 << true;
  QTest::newRow("no delay") << 0 << 0 << true;
}

void ZoneWindowRulesTest::zoneOneDelayRule() {
  QFETCH(int, arm);
  QFETCH(int, disarm);
  QFETCH(bool, nc1);
  const ZoneProgramFacts& x = *gFacts;
  FormHarness h(*gProgram);
  auto* f = h.form.get();
  auto* zones = f->zoneRows();
  // A program whose delays cannot reach 0 has a delay whatever is set.
  arm = x.armDelay.minimum > arm ? x.armDelay.minimum : arm;
  // Once raised, the "no delay" row still counts as delayed in a program whose arming delay
  // minimum is above 0.
  disarm = x.disarmDelay.minimum > disarm ? x.disarmDelay.minimum : disarm;
  const bool delayed = arm || disarm;
  // Worked case: arm 2, disarm 0 and NC1 checked give closing 0 and opening delayedEntry. With NC1
  // clear the two swap: closing delayedEntry and opening 0. With no delay, closing is 0 and
  // opening is the program's default openings[0].
  const int closing = !delayed ? 0 : nc1 ? 0 : x.delayedEntry;
  const int opening = !delayed ? x.openings[0] : nc1 ? x.delayedEntry : 0;
  // The zone 1 sirens stay visible without a delay, and under a delay only in programs whose facts
  // say they stay.
  const bool sirensShown = !delayed || x.sirensStayUnderADelay;
  // Both zone 1 sirens are switched on first, so the checks below can see which ones the delay
  // rule clears.
  zones->Sirens()[0]->setChecked(true);
  zones->Sirens()[1]->setChecked(true);
  // NC1 is set before the delays, so the rule already sees the chosen edge when the spin boxes
  // change.
  zones->NCs()[0]->setChecked(nc1);
  f->ArmDly->setValue(arm);
  f->DisarmDly->setValue(disarm);
  QCOMPARE(zones->Cmbs()[0]->currentIndex(), closing);
  QCOMPARE(zones->Cmbs()[1]->currentIndex(), opening);
  QCOMPARE(!zones->Sirens()[0]->isHidden(), sirensShown);
  QCOMPARE(!zones->Sirens()[1]->isHidden(), sirensShown);
  if (!delayed) {
    QVERIFY(zones->Sirens()[0]->isChecked());
  } else {
    // Under a delay: both off, or only the alarm edge's on.
    QCOMPARE(zones->Sirens()[nc1 ? 1 : 0]->isChecked(), x.sirensStayUnderADelay);
    // With NC1 checked the alarm edge is the opening list (index 1), so the closing siren (index
    // 0) must be off. With NC1 clear the two indexes swap.
    QVERIFY(!zones->Sirens()[nc1 ? 0 : 1]->isChecked());
    // The list texts carry padding, so names are compared trimmed.
    const QString delayedName = f->events().name(x.delayedEntry).trimmed();
    QCOMPARE(zones->Cmbs()[nc1 ? 1 : 0]->currentText().trimmed(), delayedName);
    QCOMPARE(zones->Cmbs()[nc1 ? 0 : 1]->currentText().trimmed(), QStringLiteral("[не используется]"));
    // Clicking NC1 moves the event to the other edge.
    zones->NCs()[0]->click();
    // After the click the delayed alarm sits on the edge that was empty before, and the other list
    // is back at 0.
    QCOMPARE(zones->Cmbs()[nc1 ? 0 : 1]->currentIndex(), x.delayedEntry);
    QCOMPARE(zones->Cmbs()[nc1 ? 1 : 0]->currentIndex(), 0);
  }
  // Back to no delay (where the delays can reach it): the sirens show again.
  f->ArmDly->setValue(0);
  f->DisarmDly->setValue(0);
  QVERIFY(!zones->Sirens()[0]->isHidden());
  // None of these changes may raise a prompt. The warning only comes when a list is chosen by
  // hand, as the next test checks.
  QVERIFY(h.prompt.shown().empty());
}

// With zone 1 delayed, picking another event in one of its lists raises a warning. The delayed
// alarm then moves onto the list that was touched.
void ZoneWindowRulesTest::zoneOneListsWithADelaySnapBackWithAWarning() {
  const ZoneProgramFacts& x = *gFacts;
  FormHarness h(*gProgram);
  auto* zones = h.form->zoneRows();
  // The free-list check runs only where the arming delay can be 0. In other programs zone 1 is
  // always delayed.
  if (x.armDelay.minimum == 0) {
    // Without a delay the lists are free.
    choose(zones->Cmbs()[0], 7);
    QCOMPARE(zones->Cmbs()[0]->currentIndex(), 7);
    QVERIFY(h.prompt.shown().empty());
  }

  // The arming delay is 2, or the program's minimum if that is higher, so zone 1 is delayed in
  // every program.
  h.form->ArmDly->setValue(x.armDelay.minimum > 2 ? x.armDelay.minimum : 2);  // NC1 checked: opening gets the alarm
  choose(zones->Cmbs()[0], 7);  // another event on closing
  QCOMPARE(texts(h.prompt), QStringList{QStringLiteral("Зона с задержкой!")});
  QCOMPARE(h.prompt.shown().front().type, suite::MessageType::Warning);
  // The delayed alarm goes to the closing list the user touched, the opening list is cleared and
  // NC1 is unchecked, so the edge follows the alarm.
  QCOMPARE(zones->Cmbs()[0]->currentIndex(), x.delayedEntry);
  QCOMPARE(zones->Cmbs()[1]->currentIndex(), 0);
  QVERIFY(!zones->NCs()[0]->isChecked());

  // The prompt is cleared so the checks below see only new messages.
  h.prompt.clear();
  choose(zones->Cmbs()[1], x.delayedEntry);  // the delayed alarm itself: no warning
  QVERIFY(h.prompt.shown().empty());
  // Choosing the delayed alarm on the opening list moves it there from closing and checks NC1
  // again, without any warning.
  QCOMPARE(zones->Cmbs()[0]->currentIndex(), 0);
  QCOMPARE(zones->Cmbs()[1]->currentIndex(), x.delayedEntry);
  QVERIFY(zones->NCs()[0]->isChecked());

  choose(zones->Cmbs()[0], 0);  // "[не используется]": nothing happens
  QVERIFY(h.prompt.shown().empty());
  QCOMPARE(zones->Cmbs()[1]->currentIndex(), x.delayedEntry);
}

// twoFrequencyZone and doublerZone hold a zone number, with 0 meaning the box is absent. Zone k's
// closing and opening lists are Cmbs 2k-2 and 2k-1, and its sirens use the same indexes. Its NC is
// k-1 and its H24 is k-2, because zone 1 has no H24. Example: tf 7 gives Cmbs 12 and 13, NCs 6 and
// H24s 5.
void ZoneWindowRulesTest::twoFrequencyAndDoublerTakeTheirZones() {
  const ZoneProgramFacts& x = *gFacts;
  if (!x.twoFrequencyZone && !x.doublerZone) QSKIP("this program has neither box");
  FormHarness h(*gProgram);
  auto* zones = h.form->zoneRows();
  const int tf = x.twoFrequencyZone;
  // The zone is given an event and a siren first, so the test can see that hiding the zone clears
  // them.
  zones->Cmbs()[2 * tf - 2]->setCurrentIndex(9);  // zone 7 closing
  zones->Sirens()[2 * tf - 1]->setChecked(true);
  h.form->Freq2->click();
  // Freq2 hides the whole zone, including its label, while the zones on either side stay visible.
  QVERIFY(!zones->zoneVisible(tf));
  const QList<QWidget*> zoneSeven{zones->Cmbs()[2 * tf - 2],   zones->Cmbs()[2 * tf - 1],
                                  zones->Sirens()[2 * tf - 2], zones->Sirens()[2 * tf - 1],
                                  zones->NCs()[tf - 1],        zones->H24s()[tf - 2]};
  for (QWidget* w : zoneSeven)
    QVERIFY(w->isHidden());
  QVERIFY(h.form->findChild<QLabel*>(QStringLiteral("ZoneLabel%1").arg(tf))->isHidden());
  QCOMPARE(zones->Cmbs()[2 * tf - 2]->currentIndex(), 0);
  QCOMPARE(zones->Cmbs()[2 * tf - 1]->currentIndex(), 0);
  QVERIFY(zones->zoneVisible(tf - 1));
  // The zone above is checked only if the program has one.
  if (tf < x.zones) QVERIFY(zones->zoneVisible(tf + 1));
  h.form->Freq2->click();
  QVERIFY(zones->zoneVisible(tf));
  QVERIFY(!zones->Cmbs()[2 * tf - 1]->isHidden());
  QCOMPARE(zones->Cmbs()[2 * tf - 1]->currentIndex(), 0);  // not brought back

  // The doubler hides its zone the same way, and the zone's opening list must come back empty.
  const int d = x.doublerZone;
  h.form->Doubler->click();
  QVERIFY(!zones->zoneVisible(d));
  QVERIFY(zones->Cmbs()[2 * d - 2]->isHidden());
  QVERIFY(zones->H24s()[d - 2]->isHidden());
  QCOMPARE(zones->Cmbs()[2 * d - 1]->currentIndex(), 0);
  h.form->Doubler->click();
  QVERIFY(zones->zoneVisible(d));
  QCOMPARE(zones->Cmbs()[2 * d - 1]->currentIndex(), 0);
}

// Checking SMS forces the two autotest period boxes to their maximums, 255 and 59. Their design
// ranges are checked in the start tests.
void ZoneWindowRulesTest::smsSetsTheLongestAutotestPeriod() {
  if (!gFacts->smsBox) QSKIP("this program has no SMS box");
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  // The window is started and one key is read before the write at the end.
  h.touchKey(1);
  h.form->SpinEdit9->setValue(12);
  h.form->SpinEdit11->setValue(5);
  h.form->SMS->click();
  QCOMPARE(h.form->SpinEdit9->value(), 255);
  QCOMPARE(h.form->SpinEdit11->value(), 59);
  // Unchecking changes nothing; the period can be set again by hand.
  h.form->SMS->click();
  QCOMPARE(h.form->SpinEdit9->value(), 255);
  QCOMPARE(h.form->SpinEdit11->value(), 59);
  // A period changed by hand is overridden again the next time SMS is checked.
  h.form->SpinEdit9->setValue(3);
  h.form->SMS->click();
  QCOMPARE(h.form->SpinEdit9->value(), 255);
  // The image has no autotest record and the SMS flag; the file keeps "SMS".
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  // "Ok!" in Panel1 marks the end of a successful write.
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ok!"));
  const auto& chip = h.box().chip()->flash().cells();
  // P is the program's parameter offset. The period values are at P and P+1, the SMS flag is bit
  // smsBit of P+3, and the four bytes from P+112 must be 0.
  const int P = gFacts->parameterOffset;
  QCOMPARE(int(chip[P]), 255);
  QCOMPARE(int(chip[P + 1]), 59);
  QCOMPARE(int(chip[P + 3]) >> gFacts->smsBit & 1, 1);
  for (int i = 0; i < 4; ++i) QCOMPARE(int(chip[P + 112 + i]), 0);
  tx::TSimpleIniFile ini(h.settingsPath());
  // The default -1 makes the check fail if the key is missing, not only if it holds another value.
  QCOMPARE(ini.ReadInteger(QStringLiteral("Tx1001"), QStringLiteral("SMS"), -1), 1);
}

// The key list holds at most 16 keys, in the order they were touched.
void ZoneWindowRulesTest::keyListRules() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  tx::KeyListPanel* keys = h.form->keyGroup();
  QStringList touched;
  // touchKey returns each key's text, so the list can be compared in order.
  for (int k = 0; k < 16; ++k) touched << h.touchKey(static_cast<std::uint8_t>(k));
  QCOMPARE(keys->keys(), touched);
  QCOMPARE(keys->ListBox1->count(), 16);
  QCOMPARE(keys->title(), QStringLiteral("Ключи"));
  // After each touch the pump has taken every byte, so nothing is left in the link's buffer.
  QCOMPARE(h.form->link().keyByteCount(), 0);

  // The same key again: selected, the list does not grow.
  h.touchKey(5);
  // A duplicate changes the title and selects the existing row, 5 here, instead of adding a row.
  QCOMPARE(keys->title(), QStringLiteral("Этот ключ есть в списке"));
  QCOMPARE(keys->ListBox1->currentRow(), 5);
  QCOMPARE(keys->keys().size(), 16);

  // The 17th pushes the first out.
  const QString seventeenth = h.touchKey(0xEE);
  // The oldest key, touched[0], drops out and the new key goes to the last row, 15.
  QCOMPARE(keys->title(), QStringLiteral("Первый ключ удален"));
  QCOMPARE(keys->keys().size(), 16);
  QCOMPARE(keys->keys().front(), touched[1]);
  QCOMPARE(keys->keys().back(), seventeenth);
  QCOMPARE(keys->ListBox1->item(15)->text(), seventeenth);

  // "Удалить" removes the selected key only; nothing without a selection.
  keys->ListBox1->setCurrentRow(0);
  // BitBtn7 removes row 0. That row held touched[1] after the shift, so touched[2] moves to the
  // front.
  QTest::mouseClick(keys->BitBtn7, Qt::LeftButton);
  QCOMPARE(keys->keys().front(), touched[2]);
  QCOMPARE(keys->ListBox1->item(0)->text(), touched[2]);
  keys->ListBox1->clearSelection();
  keys->ListBox1->setCurrentRow(-1);
  // With no current row, the same button removes nothing and 15 keys remain.
  QTest::mouseClick(keys->BitBtn7, Qt::LeftButton);
  QCOMPARE(keys->keys().size(), 15);
  // BitBtn3 empties the whole list.
  QTest::mouseClick(keys->BitBtn3, Qt::LeftButton);
  QVERIFY(keys->keys().isEmpty());
  QCOMPARE(keys->ListBox1->count(), 0);

  // A partial key waits in the buffer for the rest of its bytes.
  const auto rom = tx::sim::keyRom(0x01, {1, 1, 1, 1, 1, 1});
  // Two PollKeyByte calls take only part of the key's bytes. The pump then reads the rest and adds
  // the key as one entry.
  QVERIFY(h.box().touchKey(rom, h.clock->seconds()));
  h.form->link().PollKeyByte();
  h.form->link().PollKeyByte();
  QCOMPARE(h.form->link().keyByteCount(), 2);
  h.form->keyPump().poll();
  QCOMPARE(keys->keys(), QStringList{tx::keyTextOfRom(rom)});
}

// Choosing the key contact swaps the key list controls for the arm and disarm groups and sets
// keyContact in the zone values.
void ZoneWindowRulesTest::keyPanelFollowsTheDevice() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  tx::KeyListPanel* keys = h.form->keyGroup();
  QVERIFY(keys->ArmGroup->isHidden());
  // The keyboard code button exists only in programs whose facts have a keyboard code.
  QCOMPARE(keys->KbdCodeEnter->isHidden(), !gFacts->keyboardCode);
  h.form->KeyContact->click();
  QCOMPARE(keys->title(), QStringLiteral("Ключ-контакт"));
  const QList<QWidget*> keyListControls{keys->ListBox1, keys->ListBox2, keys->BitBtn3,
                                        keys->BitBtn7,  keys->KbdCode,  keys->KbdCodeEnter};
  for (QWidget* w : keyListControls)
    QVERIFY(w->isHidden());
  QVERIFY(!keys->ArmGroup->isHidden());
  QVERIFY(!keys->DisarmGroup->isHidden());
  QVERIFY(h.values().keyContact);
  // No key reading while the key contact is selected.
  QVERIFY(h.box().touchKey(tx::sim::keyRom(0x01, {1, 2, 3, 4, 5, 6}), h.clock->seconds()));
  // While the key contact is selected, the pump neither reads the touched key nor takes any of its
  // bytes.
  h.form->keyPump().poll();
  QVERIFY(keys->keys().isEmpty());
  QCOMPARE(h.form->link().keyByteCount(), 0);
  h.form->iBtn->click();
  QCOMPARE(keys->title(), QStringLiteral("Ключи iButton"));
  QVERIFY(keys->ArmGroup->isHidden());
  QVERIFY(!keys->ListBox1->isHidden());
  QVERIFY(!h.values().keyContact);
}

// Each row breaks the four-digit form of the design value "5860" with a letter, a wrong length,
// nothing at all or a blank.
void ZoneWindowRulesTest::keyboardCodeFormatErrors_data() {
  QTest::addColumn<QString>("code");
  QTest::newRow("a letter") << QStringLiteral("58a0");
  QTest::newRow("three digits") << QStringLiteral("586");
  QTest::newRow("five digits") << QStringLiteral("58601");
  QTest::newRow("empty") << QString();
  QTest::newRow("a blank") << QStringLiteral("58 0");
}

// The window is never started here, so the format error comes before any use of the box.
void ZoneWindowRulesTest::keyboardCodeFormatErrors() {
  if (!gFacts->keyboardCode) QSKIP("this program has no keyboard code");
  QFETCH(QString, code);
  FormHarness h(*gProgram);
  h.form->keyGroup()->KbdCode->setText(code);
  QTest::mouseClick(h.form->keyGroup()->KbdCodeEnter, Qt::LeftButton);
  // Exactly one error prompt appears and no key is added.
  QCOMPARE(texts(h.prompt), QStringList{QStringLiteral("Ошибка в формате кода ключа")});
  QCOMPARE(h.prompt.shown().front().type, suite::MessageType::Error);
  QVERIFY(h.form->keyGroup()->keys().isEmpty());
}

void ZoneWindowRulesTest::keyboardCodeIsAddedAndShownBack() {
  if (!gFacts->keyboardCode) QSKIP("this program has no keyboard code");
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  tx::KeyListPanel* keys = h.form->keyGroup();
  // One touched key takes row 0, so the entered code lands at index 1.
  h.touchKey(0x31);
  keys->KbdCode->setText(QStringLiteral("0479"));
  QTest::mouseClick(keys->KbdCodeEnter, Qt::LeftButton);
  QVERIFY(h.prompt.shown().empty());
  QCOMPARE(keys->keys().size(), 2);
  const QString code = keys->keys()[1];
  // The entry's text must end with these characters followed by "01", and parseKeyText must still
  // accept it as a key.
  QVERIFY(code.endsWith(QStringLiteral("000039373430") + QStringLiteral("01")));
  QVERIFY(tx::parseKeyText(code));
  QCOMPARE(keys->title(), QStringLiteral("Ключи"));

  // Clicking an entry shows a keyboard code back; an ordinary key leaves the edit.
  keys->KbdCode->setText(QStringLiteral("1111"));
  QListWidget* list = keys->ListBox1;
  // Clicking the keyboard-code row puts "0479" back into the edit, replacing "1111". Clicking the
  // ordinary key in row 0 leaves the edit unchanged.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  QCOMPARE(keys->KbdCode->text(), QStringLiteral("0479"));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  QCOMPARE(keys->KbdCode->text(), QStringLiteral("0479"));
  // Entering it again selects it.
  QTest::mouseClick(keys->KbdCodeEnter, Qt::LeftButton);
  // Entering a code that is already listed behaves like touching a duplicate key: the duplicate
  // title appears and the row is selected.
  QCOMPARE(keys->title(), QStringLiteral("Этот ключ есть в списке"));
  QCOMPARE(list->currentRow(), 1);
}

// Runs every slot of this class with the given arguments and returns QTest's count of failed
// tests.
int zonewindow::runZoneWindowRulesTests(const QStringList& arguments) {
  ZoneWindowRulesTest test;
  return QTest::qExec(&test, arguments);
}

#include "ZoneWindowRulesTest.moc"
