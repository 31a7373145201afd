// The window of a zone-input programmer: the checks and messages of "Запись", a full write in the program's write mode and its failures, "В файл" (equal to what --image writes), "Восст." with the control handlers, "Выход" during a write and key reading after a write.
#include "ZoneWindowSupport.h"

using namespace zonewindow;

class ZoneWindowWriteTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void eachCheckBeforeAWriteShowsItsMessageAndWritesNothing();
  void aWriteCarriesTheKeyAndTheIgnoreRepeatBoxToChipAndSettings();
  void writeFailuresEndInTheErrorStatus();
  void aSecondWriteIsIgnoredWhileOneRuns();
  void saveToFileWritesTheFirstLBytesUnderTheDefaultName();
  void saveToFileAndTheImageCommandGiveTheSameImage();
  void restoreRunsTheHandlersOfTheControls();
  void restoreOfADamagedFileLeavesTheFormAsItWas();
  void exitDuringAWriteEndsTheProgram();
  void theProgressBarStartsFromEmptyForEachWrite();
  void keyReadingComesBackWithTheBox();
};

void ZoneWindowWriteTest::initTestCase() {
  QVERIFY(gProgram && gFacts);
  qInfo("program %s", gProgram->id);
}

void ZoneWindowWriteTest::eachCheckBeforeAWriteShowsItsMessageAndWritesNothing() {
  struct Case {
    const char* name;
    std::function<void(tx::ZoneInputForm&, FormHarness&)> setUp;
    QString message;
  };
  const Case cases[] = {
      {"zero autotest period",
       [](auto& f, auto& h) {
         h.touchKey(1);
         f.SpinEdit9->setValue(0);
       },
       QStringLiteral("Установите ненулевой период тестового сигнала")},
      {"no keys with the key reader", [](auto&, auto&) {}, QStringLiteral("Не введены ключи постановки-снятия")},
      {"delay with both zone 1 events",
       [](auto& f, auto& h) {
         h.touchKey(1);
         f.ArmDly->setValue(2);  // the rule leaves the closing list empty...
         f.zoneRows()->Cmbs()[0]->setCurrentIndex(5);  // ...and a restore without the handler fills it
       },
       QStringLiteral("Ошибка: восстановление зоны с задержкой")},
      {"delay with every zone 24-hour",
       [](auto& f, auto& h) {
         h.touchKey(1);
         for (QCheckBox* b : f.zoneRows()->H24s()) b->setChecked(true);
         f.DisarmDly->setValue(4);
       },
       QStringLiteral("Ошибка: нет зон с постановкой/снятием")},
  };
  for (const Case& c : cases) {
    FormHarness h(*gProgram);
    QVERIFY(h.start());
    c.setUp(*h.form, h);
    h.box().clearLog();
    QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
    QCOMPARE(texts(h.prompt), QStringList{c.message});
    QCOMPARE(h.prompt.shown().front().type, suite::MessageType::Error);
    QVERIFY2(h.box().log().empty(), c.name);  // nothing sent: no reset, no erase
    // Nothing saved either: the object's section is written only after the checks.
    tx::TSimpleIniFile ini(h.settingsPath());
    QVERIFY2(!ini.ValueExists(QStringLiteral("Tx1001"), QStringLiteral("TimeTestHour")), c.name);
  }
}

void ZoneWindowWriteTest::aWriteCarriesTheKeyAndTheIgnoreRepeatBoxToChipAndSettings() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  const QString key = h.touchKey(0x5A);
  QCOMPARE(h.form->keyGroup()->keys(), QStringList{key});
  h.form->SpinEdit5->setValue(4321);
  h.form->SpinEdit1->setValue(3);
  h.form->IgnoreRep->setChecked(true);

  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QVERIFY2(h.prompt.shown().empty(), qPrintable(texts(h.prompt).join(u'|')));
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ok!"));

  // The chip holds exactly the image of the form's values.
  const auto tpl = tx::checkTemplate(tx::placeholderTemplate(QLatin1String(gFacts->templateFile)),
                                     gFacts->templateSize, gProgram->version);
  QVERIFY(tpl);
  QCOMPARE(tpl->parameterOffset, gFacts->parameterOffset);
  const tx::ComposeResult expected =
      tx::composeZoneImage(*tpl, h.form->profile().variant, h.values(), h.form->events());
  QCOMPARE(int(expected.error), int(tx::ComposeError::None));
  QVERIFY(h.box().chip()->flash().cells() == expected.image.bytes());
  QCOMPARE(expected.image.length(), gFacts->templateSize + 7);
  // The flag byte carries "Блокировка повт. событий" at the program's bit.
  QCOMPARE(int(expected.image[gFacts->parameterOffset + 3]) >> gFacts->ignoreRepeatBit & 1, 1);

  // The object's settings were saved, and key reading runs again.
  tx::TSimpleIniFile ini(h.settingsPath());
  QCOMPARE(ini.ReadInteger(QStringLiteral("Tx4321"), QStringLiteral("IgnoreRepeat"), -1), 1);
  QVERIFY(!ini.ReadString(QStringLiteral("Tx4321"), QStringLiteral("Key1"), {}).isEmpty());
  QVERIFY(h.form->link().keyReadingAttached());
}

void ZoneWindowWriteTest::writeFailuresEndInTheErrorStatus() {
  const QString noChip = QStringLiteral("Микросхема AT89C2051 не обнаружена");
  const QString noReply = QStringLiteral("Нет отклика от программатора");
  struct Case {
    const char* name;
    std::function<void(FormHarness&)> fault;
    QStringList messages;
    bool keyReadingAfter;
  };
  const Case cases[] = {
      // The chip is missing at the write's reset and again when key reading
      // restarts after it: both resets report.
      {"no chip", [](FormHarness& h) { h.box().removeChip(); }, {noChip, noChip}, false},
      {"programmer silent", [](FormHarness& h) { h.box().faults().silent = true; }, {noReply, noReply}, false},
      // The box stops answering in the middle of the write, and after it.
      {"programmer stops answering mid-write",
       [](FormHarness& h) { h.box().faults().pullCableAfterBytes = h.box().bytesReceived() + 3000; },
       {noReply, noReply},
       false},
      {"byte read back wrong, answered No",
       [](FormHarness& h) {
         h.box().chip()->flash().setReadFault(0x0123, 0x10);
         h.prompt.queueAnswer(suite::No);
       },
       {tx::mismatchQuestion(0x0123, 0, 0)}, true},
  };
  for (const Case& c : cases) {
    FormHarness h(*gProgram);
    QVERIFY(h.start());
    h.touchKey(1);
    c.fault(h);
    QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
    QStringList shown = texts(h.prompt);
    // The mismatch question carries the bytes read; compare its frame only.
    for (QString& text : shown)
      if (text.startsWith(QStringLiteral("Адрес 0123"))) text = tx::mismatchQuestion(0x0123, 0, 0);
    QVERIFY2(shown == c.messages, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), shown.join(u'|'))));
    QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ошибка!!!"));
    QCOMPARE(h.form->Panel1->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(h.form->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(h.form->link().keyReadingAttached(), c.keyReadingAfter);
    QVERIFY(!h.form->commandRunning());
    QVERIFY(h.form->isVisible());
    QVERIFY2(chipWrites(h.box(), gFacts->pageMode) < fullWrite(gFacts->pageMode), c.name);
  }
}

void ZoneWindowWriteTest::aSecondWriteIsIgnoredWhileOneRuns() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  h.touchKey(1);
  bool clicked = false;
  h.form->pumpHook = [&] {
    if (!clicked && h.form->Gauge1->value() >= 40) {
      clicked = true;
      QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
      QTest::mouseClick(h.form->BitBtn4, Qt::LeftButton);
    }
  };
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QVERIFY(clicked);
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ok!"));
  QCOMPARE(chipWrites(h.box(), gFacts->pageMode), fullWrite(gFacts->pageMode));
  QVERIFY(h.prompt.shown().empty());
}

void ZoneWindowWriteTest::saveToFileWritesTheFirstLBytesUnderTheDefaultName() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  h.touchKey(1);
  h.touchKey(2);
  QTest::keyClick(h.form.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
  QVERIFY(!h.form->BitBtn6->isHidden());
  QString suggested;
  h.form->saveDialogHook = [&](const QString& s) -> std::optional<QString> {
    suggested = s;
    return s;
  };
  h.box().clearLog();
  // The simulator builds from the placeholder template: saving asks first,
  // and Enter alone (the default answer) saves nothing.
  h.prompt.queueAnswer(suite::No);
  QTest::mouseClick(h.form->BitBtn6, Qt::LeftButton);
  QCOMPARE(h.prompt.shown().size(), std::size_t(1));
  QCOMPARE(int(h.prompt.shown().front().type), int(suite::MessageType::Confirmation));
  QVERIFY(h.prompt.shown().front().text.contains(QStringLiteral("заготовка")));
  QVERIFY(h.prompt.shown().front().text.contains(QLatin1String(gFacts->templateFile)));
  QCOMPARE(suite::defaultButtonOf(h.prompt.shown().front().buttons), suite::No);
  QVERIFY(suggested.isEmpty());
  h.prompt.clear();
  h.prompt.queueAnswer(suite::Yes);
  QTest::mouseClick(h.form->BitBtn6, Qt::LeftButton);
  QCOMPARE(h.prompt.shown().size(), std::size_t(1));
  QCOMPARE(suggested, h.dir.filePath(QLatin1String(gFacts->imageFilePrefix) + QStringLiteral("1001.tsk")));
  QFile image(suggested);
  QVERIFY(image.open(QIODevice::ReadOnly));
  QCOMPARE(image.size(), qint64(gFacts->templateSize + 2 * 7));
  QVERIFY(h.box().log().empty());  // nothing went to the programmer
  // Key reading stays off until the next write.
  QVERIFY(!h.form->link().keyReadingAttached());

  // A cancelled dialog writes nothing.
  QFile::remove(suggested);
  h.form->saveDialogHook = [](const QString&) { return std::optional<QString>(); };
  h.prompt.queueAnswer(suite::Yes);
  QTest::mouseClick(h.form->BitBtn6, Qt::LeftButton);
  QVERIFY(!QFile::exists(suggested));
}

// The same object gives the same image whether "В файл" writes it from the
// window after "Восст." or the --image command builds it from the file.
void ZoneWindowWriteTest::saveToFileAndTheImageCommandGiveTheSameImage() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  // An object with values away from the defaults, saved by a first write.
  h.form->SpinEdit5->setValue(2468);
  h.touchKey(3);
  h.touchKey(4);
  h.form->SpinEdit9->setValue(7);
  h.form->Dr1->setValue(1200);
  h.form->zoneRows()->NCs()[2]->setChecked(false);
  h.form->zoneRows()->Cmbs()[4]->setCurrentIndex(40);
  h.form->zoneRows()->Sirens()[5]->setChecked(true);
  h.form->ArmDly->setValue(20);
  h.form->indicator()->Image1Click();
  if (!h.form->Freq2->isHidden()) h.form->Freq2->setChecked(true);
  if (!h.form->SMS->isHidden()) h.form->SMS->setChecked(true);
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ok!"));

  // A fresh window of the program: object, start code, "Восст.", "В файл".
  FormHarness again(*gProgram);
  QVERIFY(QFile::copy(h.settingsPath(), again.settingsPath()));
  QVERIFY(again.start());
  again.form->SpinEdit5->setValue(2468);
  again.form->SpinEdit1->setValue(6);
  QTest::mouseClick(again.form->BitBtn4, Qt::LeftButton);
  QVERIFY(again.prompt.shown().empty());
  QCOMPARE(again.form->SpinEdit9->value(), gFacts->smsBox ? 255 : 7);
  QTest::keyClick(again.form.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
  const QString fromWindow = again.dir.filePath(QStringLiteral("window.tsk"));
  again.form->saveDialogHook = [&](const QString&) { return std::optional<QString>(fromWindow); };
  again.prompt.queueAnswer(suite::Yes);
  QTest::mouseClick(again.form->BitBtn6, Qt::LeftButton);
  const QByteArray windowImage = contents(fromWindow);
  QCOMPARE(windowImage.size(), gFacts->templateSize + 2 * 7);

  // The command, on the same settings file and template place.
  const QString fromCommand = again.dir.filePath(QStringLiteral("command.tsk"));
  tx::ImageCommandPlaces places{again.settingsPath(), {}, again.dir.path(), again.dir.path()};
  QString out, err;
  QTextStream output(&out), errors(&err);
  const tx::ImageCommandOptions options = tx::parseImageCommand(
      {QLatin1String(gProgram->id), "--image", "2468", "--start-code", "6", "-o", fromCommand, "--simulate"});
  QCOMPARE(tx::runImageCommand(*gProgram, options, places, output, errors), int(tx::ImageWritten));
  QVERIFY2(err.isEmpty(), qPrintable(err));
  QCOMPARE(contents(fromCommand), windowImage);
}

void ZoneWindowWriteTest::restoreRunsTheHandlersOfTheControls() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  const ZoneProgramFacts& x = *gFacts;
  tx::ZoneParameters saved = tx::zoneFormDefaults(h.form->profile());
  saved.objectNumber = 2002;
  saved.autotestHours = 12;
  saved.autotestMinutes = 30;
  saved.debounceMs = 250;
  saved.sirenSeconds = 60;
  saved.redLedInArming = false;
  saved.armDelay = 10;
  saved.normallyClosedZone(1) = false;
  saved.closing(1) = {33, true};  // what a hand-edited file might say
  saved.opening(1) = {0, true};
  saved.closing(3).event = 44;
  saved.opening(7).event = 55;
  saved.twoFrequency = true;
  saved.doubler = true;
  saved.keyContact = true;
  saved.armOnOpening = true;
  saved.keys = {tx::keyTextOfRom(tx::sim::keyRom(0x01, {9, 8, 7, 6, 5, 4})),
                tx::keyTextOfRom(tx::sim::keyRom(0x01, {1, 2, 3, 4, 5, 6}))};
  QVERIFY(tx::runSettingsTask(h.settingsPath(), {}, [&](tx::TSimpleIniFile& ini) {
    tx::saveZoneSettings(ini, tx::zoneSettingFields(h.form->profile()), saved);
  }).ok());

  h.form->SpinEdit5->setValue(2002);
  QTest::mouseClick(h.form->BitBtn4, Qt::LeftButton);
  QVERIFY(h.prompt.shown().empty());
  auto* f = h.form.get();
  QCOMPARE(f->SpinEdit9->value(), 12);
  QCOMPARE(f->SpinEdit11->value(), 30);
  QCOMPARE(f->Dr1->value(), 250);
  QCOMPARE(f->SoundTime->value(), 60);
  QVERIFY(!f->indicator()->redInArming());
  // Zone 1 rule: the delay came in after the events and put the delayed
  // alarm on the closing edge (NC1 clear); the sirens are hidden and off,
  // or, where they stay, the alarm edge's is on.
  QCOMPARE(f->zoneRows()->Cmbs()[0]->currentIndex(), x.delayedEntry);
  QCOMPARE(f->zoneRows()->Cmbs()[1]->currentIndex(), 0);
  QCOMPARE(f->zoneRows()->Sirens()[0]->isHidden(), !x.sirensStayUnderADelay);
  QCOMPARE(f->zoneRows()->Sirens()[0]->isChecked(), x.sirensStayUnderADelay);
  QVERIFY(!f->zoneRows()->Sirens()[1]->isChecked());
  // Zones hidden and emptied by the doubler and the two-frequency box.
  if (x.doublerZone) {
    QVERIFY(!f->zoneRows()->zoneVisible(3));
    QCOMPARE(f->zoneRows()->Cmbs()[4]->currentIndex(), 0);
  } else {
    QVERIFY(f->zoneRows()->zoneVisible(3));
    QCOMPARE(f->zoneRows()->Cmbs()[4]->currentIndex(), 44);
  }
  if (x.twoFrequencyZone) {
    QVERIFY(!f->zoneRows()->zoneVisible(7));
    QCOMPARE(f->zoneRows()->Cmbs()[13]->currentIndex(), 0);
  } else {
    QVERIFY(f->zoneRows()->zoneVisible(7));
    QCOMPARE(f->zoneRows()->Cmbs()[13]->currentIndex(), 55);
  }
  // Key panel switched to the key contact; keys restored in order.
  QVERIFY(f->KeyContact->isChecked());
  QCOMPARE(f->keyGroup()->title(), QStringLiteral("Ключ-контакт"));
  QVERIFY(f->keyGroup()->ListBox1->isHidden());
  QVERIFY(!f->keyGroup()->ArmGroup->isHidden());
  QVERIFY(f->keyGroup()->ArmWhenOpen->isChecked());
  QCOMPARE(f->keyGroup()->keys(), saved.keys);
  QCOMPARE(f->keyGroup()->ListBox1->count(), 2);

  // The window-less model restores the same values.
  tx::ZoneProgramModel headless(*gProgram);
  headless.commonSettingsRead({});
  headless.setObjectNumber(2002);
  headless.restoreObject(tx::TSimpleIniFile(h.settingsPath()));
  const tx::ZoneParameters& shown = h.values();
  QCOMPARE(shown.slots, headless.values().slots);
  QCOMPARE(shown.normallyClosed, headless.values().normallyClosed);
  QCOMPARE(shown.allDay, headless.values().allDay);
  QCOMPARE(shown.keys, headless.values().keys);
  QCOMPARE(shown.armDelay, headless.values().armDelay);
  QCOMPARE(shown.redLedInArming, headless.values().redLedInArming);

  // Restoring an object without a section gives the restore defaults.
  f->SpinEdit5->setValue(3003);
  QTest::mouseClick(f->BitBtn4, Qt::LeftButton);
  QCOMPARE(f->Dr1->value(), 150);
  QVERIFY(f->iBtn->isChecked());
  QCOMPARE(f->keyGroup()->title(), QStringLiteral("Ключи iButton"));
  QVERIFY(f->keyGroup()->keys().isEmpty());
  QCOMPARE(f->keyGroup()->ListBox1->count(), 0);
  QVERIFY(f->zoneRows()->zoneVisible(3));
  QVERIFY(f->zoneRows()->zoneVisible(7));
  QVERIFY(!f->zoneRows()->Sirens()[0]->isHidden());
  // The delays cannot fall below their spin edits' minimum.
  QCOMPARE(f->ArmDly->value(), x.armDelay.minimum);
  QCOMPARE(f->DisarmDly->value(), x.disarmDelay.minimum);
}

void ZoneWindowWriteTest::restoreOfADamagedFileLeavesTheFormAsItWas() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  QFile file(h.settingsPath());
  QVERIFY(file.open(QIODevice::Append));
  file.write("[Tx1001]\r\nTimeTestHour=12\r\nIgnoreRepeat=yes\r\n");
  file.close();
  const tx::ZoneParameters before = h.values();
  QTest::mouseClick(h.form->BitBtn4, Qt::LeftButton);
  QCOMPARE(h.prompt.shown().size(), std::size_t{1});
  QCOMPARE(h.prompt.shown().front().type, suite::MessageType::Error);
  QCOMPARE(h.form->SpinEdit9->value(), 4);
  QCOMPARE(h.values().slots, before.slots);
  QCOMPARE(h.values().autotestHours, before.autotestHours);
}

void ZoneWindowWriteTest::exitDuringAWriteEndsTheProgram() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  h.touchKey(7);
  h.form->pumpHook = [&] {
    if (h.form->Gauge1->value() >= 10 && !h.form->exitRequested()) QTest::mouseClick(h.form->BitBtn2, Qt::LeftButton);
  };
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QVERIFY(h.form->exitRequested());
  QCOMPARE(h.programEnded, 1);
  QVERIFY(h.form->isHidden());
  QVERIFY(h.prompt.shown().empty());  // no message on the way out
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ошибка!!!"));
  QVERIFY(chipWrites(h.box(), gFacts->pageMode) < fullWrite(gFacts->pageMode));
  QVERIFY(!h.form->link().keyReadingAttached());
  QVERIFY(!h.form->commandRunning());
  // The window is gone for good: another click does nothing.
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QCOMPARE(h.programEnded, 1);
}

// Every write starts its bar from empty, not from where the last one ended.
void ZoneWindowWriteTest::theProgressBarStartsFromEmptyForEachWrite() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  h.touchKey(0x11);
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ok!"));
  QCOMPARE(h.form->Gauge1->value(), gFacts->gaugeMaximum);
  std::optional<int> first;
  h.form->pumpHook = [&] {
    if (!first) first = h.form->Gauge1->value();
  };
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QVERIFY(first.has_value());
  QVERIFY2(*first <= h.form->Gauge1->minimum(), qPrintable(QString::number(*first)));
}

// A box that stops answering during a write ends key reading; once it
// answers again, keys are read again without the user doing anything.
void ZoneWindowWriteTest::keyReadingComesBackWithTheBox() {
  if (!gProgram->keyList) QSKIP("this program reads no keys");
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  QVERIFY(h.form->link().keyReadingAttached());
  h.touchKey(0x21);
  h.box().faults().silent = true;
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ошибка!!!"));
  QVERIFY(!h.form->link().keyReadingAttached());
  const std::size_t messages = h.prompt.shown().size();

  // While it stays silent, the retries say nothing.
  h.form->retryKeyReading();
  QVERIFY(!h.form->link().keyReadingAttached());
  QCOMPARE(h.prompt.shown().size(), messages);

  h.box().faults().silent = false;
  QTRY_VERIFY_WITH_TIMEOUT(h.form->link().keyReadingAttached(), 3 * tx::TxFormFrame::kKeyRetryMs);
  QVERIFY(h.box().keyReading());  // what the simulator panel's key button follows
  const QString key = h.touchKey(0x5B);
  QVERIFY(h.form->keyGroup()->keys().contains(key));
  QCOMPARE(h.prompt.shown().size(), messages);
}

int zonewindow::runZoneWindowWriteTests(const QStringList& arguments) {
  ZoneWindowWriteTest test;
  return QTest::qExec(&test, arguments);
}

#include "ZoneWindowWriteTest.moc"
