// The window of a zone-input programmer under the offscreen platform, on
// the programmer-box simulator in virtual time, for one program of the
// table (--program ID) or for each: start-up, the controls' design values,
// the checks and messages of "Запись", a full write in the program's write
// mode and its failures, "В файл" (equal to what --image writes), "Восст."
// with the control handlers, the zone 1 delay rule, the boxes that take a
// zone or set the autotest period, the key list, the keyboard code, the
// service keys, "Выход" during a write, "Печать" and the About window.
// Where programs differ, the expected values come from the hand-written
// facts of each program (ZoneProgramFacts).
#include "ZoneFormHarness.h"
#include "ZoneProgramFacts.h"

#include "AboutWindow.h"
#include "KeyReadingPump.h"
#include "ImageCommand.h"
#include "core/Cp1251.h"
#include "TemplateFile.h"
#include "ZoneImage.h"
#include "Commands.h"
#include "Framing.h"
#include "ProgrammerLink.h"
#include "TSimpleIniFile.h"
#include "ZoneSettings.h"
#include "TransmitterWriter.h"
#include "ZoneFormProfile.h"
#include "zones/IndicatorPanel.h"
#include "zones/KeyListPanel.h"
#include "zones/ZoneRowsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTextStream>
#include <QtTest>

#include <cstring>

using txtest::FormHarness;
using txtest::ZoneProgramFacts;

namespace {

const tx::TxProgramInfo* gProgram = nullptr;
const ZoneProgramFacts* gFacts = nullptr;

QStringList texts(const suite::RecordingPrompt& prompt) { return prompt.texts(); }

using txtest::chipWrites;

// Every page or every byte of the 4096.
int fullWrite(bool pageMode) { return pageMode ? 128 : 4096; }

void choose(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  Q_EMIT list->activated(index);
}

QString ready() { return QString::fromUtf16(gFacts->readyCaption); }

using txtest::contents;

}  // namespace

class ZoneWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void startUpOpensZoneOneAsTheDelayRuleSays();
  void minVodyAddsItsSuffixAndAFlagBit();
  void controlsStartWithTheirDesignValues();
  void eachCheckBeforeAWriteShowsItsMessageAndWritesNothing();
  void writeEndsOkWithTheChipHoldingTheBuiltImage();
  void writeFailuresEndInTheErrorStatus();
  void aSecondWriteIsIgnoredWhileOneRuns();
  void saveToFileWritesTheFirstLBytesUnderTheDefaultName();
  void saveToFileAndTheImageCommandGiveTheSameImage();
  void restoreRunsTheHandlersOfTheControls();
  void restoreOfADamagedFileLeavesTheFormAsItWas();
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
  void ctrlAltInsertEndsTheStartUpWait();
  void otherModifiersWithInsertDoNothing();
  void exitDuringAWriteEndsTheProgram();
  void exitDuringTheStartUpWaitEndsTheProgram();
  void indicatorPicturesSwap();
  void printWithoutAPrinterOffersAPdf();
  void f1OpensTheAboutWindow();
  void eventListsShareOneModel();
  void theFormKeepsItsSizeWhenPartsComeAndGo();
  void theProgressBarStartsFromEmptyForEachWrite();
  void eventListsOpenWithTwentyRows();
  void keyReadingComesBackWithTheBox();
};

void ZoneWindowTest::initTestCase() {
  QVERIFY(gProgram && gFacts);
  qInfo("program %s", gProgram->id);
  txtest::quietOffscreenWarnings();
}

// The wait and the ready caption are in the window tests every form kind
// shares; a fresh zone-input form opens with its zone 1 rule applied.
void ZoneWindowTest::startUpOpensZoneOneAsTheDelayRuleSays() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  // A program whose zone 1 is always delayed opens with the delayed alarm
  // on opening (NC1 is checked), the closing list empty and the sirens of
  // the alarm edge.
  tx::ZoneRowsPanel* zones = h.form->zoneRows();
  const int opening = gFacts->zoneOneDelayedAtStart ? gFacts->delayedEntry : gFacts->openings[0];
  QCOMPARE(zones->Cmbs()[0]->currentIndex(), 0);
  QCOMPARE(zones->Cmbs()[1]->currentIndex(), opening);
  QCOMPARE(zones->Sirens()[1]->isChecked(), gFacts->zoneOneDelayedAtStart && gFacts->sirensStayUnderADelay);
  QVERIFY(!zones->Sirens()[0]->isChecked());
  QVERIFY(!zones->Sirens()[1]->isHidden());
}

void ZoneWindowTest::minVodyAddsItsSuffixAndAFlagBit() {
  FormHarness h(*gProgram);
  QFile file(h.settingsPath());
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(suite::encodeCp1251(QStringLiteral("[Common]\r\nComPort=3\r\nМинВоды=1\r\n")));
  file.close();
  QVERIFY(h.start());
  QCOMPARE(h.form->windowTitle(), QString::fromUtf16(gFacts->readyCaptionMinVody));
  QVERIFY(h.values().minVody);
  QCOMPARE(h.form->common().comPort, 3);
}

void ZoneWindowTest::controlsStartWithTheirDesignValues() {
  FormHarness h(*gProgram);
  auto* f = h.form.get();
  const ZoneProgramFacts& x = *gFacts;
  struct Spin {
    QSpinBox* box;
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
  QCOMPARE(f->DisarmDly->isEnabled(), x.disarmDelayEnabled);
  QVERIFY(f->ArmDly->isEnabled());
  tx::ZoneRowsPanel* zones = f->zoneRows();
  const int z = x.zones;
  QCOMPARE(int(zones->NCs().size()), z);
  QCOMPARE(int(zones->H24s().size()), z - 1);
  QCOMPARE(int(zones->Sirens().size()), 2 * z);
  QCOMPARE(int(zones->Cmbs().size()), 2 * z);
  QCOMPARE(zones->Sirens()[0]->isEnabled(), x.zoneOneSirensEnabled);
  QCOMPARE(zones->Sirens()[1]->isEnabled(), x.zoneOneSirensEnabled);
  QVERIFY(zones->Sirens()[2]->isEnabled());
  // The tables hold the form's own controls in slot order.
  QCOMPARE(zones->Sirens()[13]->objectName(), QStringLiteral("CheckBox14"));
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
  QCOMPARE(f->keyGroup()->ListBox2->count(), 16);
  QCOMPARE(f->keyGroup()->ListBox2->item(15)->text(), QStringLiteral("16"));
  QVERIFY(!f->keyGroup()->ListBox2->isEnabled());
  QCOMPARE(f->Freq2->isHidden(), x.twoFrequencyZone == 0);
  QCOMPARE(f->Doubler->isHidden(), x.doublerZone == 0);
  QCOMPARE(f->SMS->isHidden(), !x.smsBox);
  QCOMPARE(f->Panel2->text(), QString::fromUtf16(x.modelLabel));
  QCOMPARE(f->Gauge1->maximum(), x.gaugeMaximum);
  QCOMPARE(f->Gauge1->value(), 0);
  QVERIFY(f->Panel1->text().isEmpty());
}

void ZoneWindowTest::eachCheckBeforeAWriteShowsItsMessageAndWritesNothing() {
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

void ZoneWindowTest::writeEndsOkWithTheChipHoldingTheBuiltImage() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  const QString key = h.touchKey(0x5A);
  QCOMPARE(h.form->keyGroup()->keys(), QStringList{key});
  h.form->SpinEdit5->setValue(4321);
  h.form->SpinEdit1->setValue(3);
  h.form->IgnoreRep->setChecked(true);
  QStringList statuses;
  h.form->pumpHook = [&] {
    if (statuses.isEmpty() || statuses.back() != h.form->Panel1->text()) statuses << h.form->Panel1->text();
  };

  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QVERIFY2(h.prompt.shown().empty(), qPrintable(texts(h.prompt).join(u'|')));
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ok!"));
  QCOMPARE(h.form->Panel1->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  QVERIFY(statuses.contains(QStringLiteral("Стирание")));
  QVERIFY(statuses.contains(QStringLiteral("Запись")));
  QCOMPARE(h.form->Gauge1->value(), gFacts->gaugeMaximum);
  QCOMPARE(h.form->cursor().shape(), Qt::ArrowCursor);
  QCOMPARE(chipWrites(h.box(), gFacts->pageMode), fullWrite(gFacts->pageMode));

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
  QVERIFY(!h.form->commandRunning());
}

void ZoneWindowTest::writeFailuresEndInTheErrorStatus() {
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

void ZoneWindowTest::aSecondWriteIsIgnoredWhileOneRuns() {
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

void ZoneWindowTest::saveToFileWritesTheFirstLBytesUnderTheDefaultName() {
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
void ZoneWindowTest::saveToFileAndTheImageCommandGiveTheSameImage() {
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

void ZoneWindowTest::restoreRunsTheHandlersOfTheControls() {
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
  tx::runSettingsTask(h.settingsPath(), {}, [&](tx::TSimpleIniFile& ini) {
    tx::saveZoneSettings(ini, tx::zoneSettingFields(h.form->profile()), saved);
  });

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

void ZoneWindowTest::restoreOfADamagedFileLeavesTheFormAsItWas() {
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

void ZoneWindowTest::zoneOneDelayRule_data() {
  QTest::addColumn<int>("arm");
  QTest::addColumn<int>("disarm");
  QTest::addColumn<bool>("nc1");
  QTest::newRow("arming delay, NC1 checked") << 2 << 0 << true;
  QTest::newRow("arming delay, NC1 clear") << 2 << 0 << false;
  QTest::newRow("disarming delay only") << 0 << 6 << true;
  QTest::newRow("no delay") << 0 << 0 << true;
}

void ZoneWindowTest::zoneOneDelayRule() {
  QFETCH(int, arm);
  QFETCH(int, disarm);
  QFETCH(bool, nc1);
  const ZoneProgramFacts& x = *gFacts;
  FormHarness h(*gProgram);
  auto* f = h.form.get();
  auto* zones = f->zoneRows();
  // A program whose delays cannot reach 0 has a delay whatever is set.
  arm = x.armDelay.minimum > arm ? x.armDelay.minimum : arm;
  disarm = x.disarmDelay.minimum > disarm ? x.disarmDelay.minimum : disarm;
  const bool delayed = arm || disarm;
  const int closing = !delayed ? 0 : nc1 ? 0 : x.delayedEntry;
  const int opening = !delayed ? x.openings[0] : nc1 ? x.delayedEntry : 0;
  const bool sirensShown = !delayed || x.sirensStayUnderADelay;
  zones->Sirens()[0]->setChecked(true);
  zones->Sirens()[1]->setChecked(true);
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
    QVERIFY(!zones->Sirens()[nc1 ? 0 : 1]->isChecked());
    const QString delayedName = f->events().name(x.delayedEntry).trimmed();
    QCOMPARE(zones->Cmbs()[nc1 ? 1 : 0]->currentText().trimmed(), delayedName);
    QCOMPARE(zones->Cmbs()[nc1 ? 0 : 1]->currentText().trimmed(), QStringLiteral("[не используется]"));
    // Clicking NC1 moves the event to the other edge.
    zones->NCs()[0]->click();
    QCOMPARE(zones->Cmbs()[nc1 ? 0 : 1]->currentIndex(), x.delayedEntry);
    QCOMPARE(zones->Cmbs()[nc1 ? 1 : 0]->currentIndex(), 0);
  }
  // Back to no delay (where the delays can reach it): the sirens show again.
  f->ArmDly->setValue(0);
  f->DisarmDly->setValue(0);
  QVERIFY(!zones->Sirens()[0]->isHidden());
  QVERIFY(h.prompt.shown().empty());
}

void ZoneWindowTest::zoneOneListsWithADelaySnapBackWithAWarning() {
  const ZoneProgramFacts& x = *gFacts;
  FormHarness h(*gProgram);
  auto* zones = h.form->zoneRows();
  if (x.armDelay.minimum == 0) {
    // Without a delay the lists are free.
    choose(zones->Cmbs()[0], 7);
    QCOMPARE(zones->Cmbs()[0]->currentIndex(), 7);
    QVERIFY(h.prompt.shown().empty());
  }

  h.form->ArmDly->setValue(x.armDelay.minimum > 2 ? x.armDelay.minimum : 2);  // NC1 checked: opening gets the alarm
  choose(zones->Cmbs()[0], 7);  // another event on closing
  QCOMPARE(texts(h.prompt), QStringList{QStringLiteral("Зона с задержкой!")});
  QCOMPARE(h.prompt.shown().front().type, suite::MessageType::Warning);
  QCOMPARE(zones->Cmbs()[0]->currentIndex(), x.delayedEntry);
  QCOMPARE(zones->Cmbs()[1]->currentIndex(), 0);
  QVERIFY(!zones->NCs()[0]->isChecked());

  h.prompt.clear();
  choose(zones->Cmbs()[1], x.delayedEntry);  // the delayed alarm itself: no warning
  QVERIFY(h.prompt.shown().empty());
  QCOMPARE(zones->Cmbs()[0]->currentIndex(), 0);
  QCOMPARE(zones->Cmbs()[1]->currentIndex(), x.delayedEntry);
  QVERIFY(zones->NCs()[0]->isChecked());

  choose(zones->Cmbs()[0], 0);  // "[не используется]": nothing happens
  QVERIFY(h.prompt.shown().empty());
  QCOMPARE(zones->Cmbs()[1]->currentIndex(), x.delayedEntry);
}

void ZoneWindowTest::twoFrequencyAndDoublerTakeTheirZones() {
  const ZoneProgramFacts& x = *gFacts;
  if (!x.twoFrequencyZone && !x.doublerZone) QSKIP("this program has neither box");
  FormHarness h(*gProgram);
  auto* zones = h.form->zoneRows();
  const int tf = x.twoFrequencyZone;
  zones->Cmbs()[2 * tf - 2]->setCurrentIndex(9);  // zone 7 closing
  zones->Sirens()[2 * tf - 1]->setChecked(true);
  h.form->Freq2->click();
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
  if (tf < x.zones) QVERIFY(zones->zoneVisible(tf + 1));
  h.form->Freq2->click();
  QVERIFY(zones->zoneVisible(tf));
  QVERIFY(!zones->Cmbs()[2 * tf - 1]->isHidden());
  QCOMPARE(zones->Cmbs()[2 * tf - 1]->currentIndex(), 0);  // not brought back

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

void ZoneWindowTest::smsSetsTheLongestAutotestPeriod() {
  if (!gFacts->smsBox) QSKIP("this program has no SMS box");
  FormHarness h(*gProgram);
  QVERIFY(h.start());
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
  h.form->SpinEdit9->setValue(3);
  h.form->SMS->click();
  QCOMPARE(h.form->SpinEdit9->value(), 255);
  // The image has no autotest record and the SMS flag; the file keeps "SMS".
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ok!"));
  const auto& chip = h.box().chip()->flash().cells();
  const int P = gFacts->parameterOffset;
  QCOMPARE(int(chip[P]), 255);
  QCOMPARE(int(chip[P + 1]), 59);
  QCOMPARE(int(chip[P + 3]) >> gFacts->smsBit & 1, 1);
  for (int i = 0; i < 4; ++i) QCOMPARE(int(chip[P + 112 + i]), 0);
  tx::TSimpleIniFile ini(h.settingsPath());
  QCOMPARE(ini.ReadInteger(QStringLiteral("Tx1001"), QStringLiteral("SMS"), -1), 1);
}

void ZoneWindowTest::keyListRules() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  tx::KeyListPanel* keys = h.form->keyGroup();
  QStringList touched;
  for (int k = 0; k < 16; ++k) touched << h.touchKey(static_cast<std::uint8_t>(k));
  QCOMPARE(keys->keys(), touched);
  QCOMPARE(keys->ListBox1->count(), 16);
  QCOMPARE(keys->title(), QStringLiteral("Ключи"));
  QCOMPARE(h.form->link().keyByteCount(), 0);

  // The same key again: selected, the list does not grow.
  h.touchKey(5);
  QCOMPARE(keys->title(), QStringLiteral("Этот ключ есть в списке"));
  QCOMPARE(keys->ListBox1->currentRow(), 5);
  QCOMPARE(keys->keys().size(), 16);

  // The 17th pushes the first out.
  const QString seventeenth = h.touchKey(0xEE);
  QCOMPARE(keys->title(), QStringLiteral("Первый ключ удален"));
  QCOMPARE(keys->keys().size(), 16);
  QCOMPARE(keys->keys().front(), touched[1]);
  QCOMPARE(keys->keys().back(), seventeenth);
  QCOMPARE(keys->ListBox1->item(15)->text(), seventeenth);

  // "Удалить" removes the selected key only; nothing without a selection.
  keys->ListBox1->setCurrentRow(0);
  QTest::mouseClick(keys->BitBtn7, Qt::LeftButton);
  QCOMPARE(keys->keys().front(), touched[2]);
  QCOMPARE(keys->ListBox1->item(0)->text(), touched[2]);
  keys->ListBox1->clearSelection();
  keys->ListBox1->setCurrentRow(-1);
  QTest::mouseClick(keys->BitBtn7, Qt::LeftButton);
  QCOMPARE(keys->keys().size(), 15);
  QTest::mouseClick(keys->BitBtn3, Qt::LeftButton);
  QVERIFY(keys->keys().isEmpty());
  QCOMPARE(keys->ListBox1->count(), 0);

  // A partial key waits in the buffer for the rest of its bytes.
  const auto rom = tx::sim::keyRom(0x01, {1, 1, 1, 1, 1, 1});
  QVERIFY(h.box().touchKey(rom, h.clock->seconds()));
  h.form->link().PollKeyByte();
  h.form->link().PollKeyByte();
  QCOMPARE(h.form->link().keyByteCount(), 2);
  h.form->keyPump().poll();
  QCOMPARE(keys->keys(), QStringList{tx::keyTextOfRom(rom)});
}

void ZoneWindowTest::keyPanelFollowsTheDevice() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  tx::KeyListPanel* keys = h.form->keyGroup();
  QVERIFY(keys->ArmGroup->isHidden());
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
  h.form->keyPump().poll();
  QVERIFY(keys->keys().isEmpty());
  QCOMPARE(h.form->link().keyByteCount(), 0);
  h.form->iBtn->click();
  QCOMPARE(keys->title(), QStringLiteral("Ключи iButton"));
  QVERIFY(keys->ArmGroup->isHidden());
  QVERIFY(!keys->ListBox1->isHidden());
  QVERIFY(!h.values().keyContact);
}

void ZoneWindowTest::keyboardCodeFormatErrors_data() {
  QTest::addColumn<QString>("code");
  QTest::newRow("a letter") << QStringLiteral("58a0");
  QTest::newRow("three digits") << QStringLiteral("586");
  QTest::newRow("five digits") << QStringLiteral("58601");
  QTest::newRow("empty") << QString();
  QTest::newRow("a blank") << QStringLiteral("58 0");
}

void ZoneWindowTest::keyboardCodeFormatErrors() {
  if (!gFacts->keyboardCode) QSKIP("this program has no keyboard code");
  QFETCH(QString, code);
  FormHarness h(*gProgram);
  h.form->keyGroup()->KbdCode->setText(code);
  QTest::mouseClick(h.form->keyGroup()->KbdCodeEnter, Qt::LeftButton);
  QCOMPARE(texts(h.prompt), QStringList{QStringLiteral("Ошибка в формате кода ключа")});
  QCOMPARE(h.prompt.shown().front().type, suite::MessageType::Error);
  QVERIFY(h.form->keyGroup()->keys().isEmpty());
}

void ZoneWindowTest::keyboardCodeIsAddedAndShownBack() {
  if (!gFacts->keyboardCode) QSKIP("this program has no keyboard code");
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  tx::KeyListPanel* keys = h.form->keyGroup();
  h.touchKey(0x31);
  keys->KbdCode->setText(QStringLiteral("0479"));
  QTest::mouseClick(keys->KbdCodeEnter, Qt::LeftButton);
  QVERIFY(h.prompt.shown().empty());
  QCOMPARE(keys->keys().size(), 2);
  const QString code = keys->keys()[1];
  QVERIFY(code.endsWith(QStringLiteral("000039373430") + QStringLiteral("01")));
  QVERIFY(tx::parseKeyText(code));
  QCOMPARE(keys->title(), QStringLiteral("Ключи"));

  // Clicking an entry shows a keyboard code back; an ordinary key leaves the edit.
  keys->KbdCode->setText(QStringLiteral("1111"));
  QListWidget* list = keys->ListBox1;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  QCOMPARE(keys->KbdCode->text(), QStringLiteral("0479"));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  QCOMPARE(keys->KbdCode->text(), QStringLiteral("0479"));
  // Entering it again selects it.
  QTest::mouseClick(keys->KbdCodeEnter, Qt::LeftButton);
  QCOMPARE(keys->title(), QStringLiteral("Этот ключ есть в списке"));
  QCOMPARE(list->currentRow(), 1);
}

void ZoneWindowTest::ctrlAltInsertEndsTheStartUpWait() {
  FormHarness h(*gProgram, true);  // no programmer on the port
  int pumps = 0;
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
  QVERIFY(!h.form->link().keyReadingAttached());
  QVERIFY(h.form->isVisible());
  // The service key hides "В файл" again.
  QTest::keyClick(h.form.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier);
  QVERIFY(h.form->BitBtn6->isHidden());
}

void ZoneWindowTest::otherModifiersWithInsertDoNothing() {
  FormHarness h(*gProgram, true);
  int pumps = 0;
  bool shownDuringWait = false;
  h.form->pumpHook = [&] {
    ++pumps;
    if (pumps == 20) QTest::keyClick(h.form.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (pumps == 21) QTest::keyClick(h.form.get(), Qt::Key_Insert, Qt::ControlModifier);
    if (pumps == 22) QTest::keyClick(h.form.get(), Qt::Key_Insert, Qt::AltModifier);
    if (pumps == 2000) {
      shownDuringWait = !h.form->BitBtn6->isHidden() || h.form->BitBtn1->isEnabled();
      h.form->BitBtn2->click();
    }
  };
  QVERIFY(!h.start());  // ended with "Выход": the wait went on until then
  QVERIFY(pumps >= 2000);
  QVERIFY(!shownDuringWait);
  QCOMPARE(h.programEnded, 1);
}

void ZoneWindowTest::exitDuringAWriteEndsTheProgram() {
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

void ZoneWindowTest::exitDuringTheStartUpWaitEndsTheProgram() {
  FormHarness h(*gProgram, true);
  h.form->pumpHook = [&] {
    if (!h.form->exitRequested()) h.form->close();  // the window's close box counts as "Выход"
  };
  QVERIFY(!h.start());
  QCOMPARE(h.programEnded, 1);
  QVERIFY(h.prompt.shown().empty());
  QVERIFY(!h.form->ready());
}

void ZoneWindowTest::indicatorPicturesSwap() {
  FormHarness h(*gProgram);
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  tx::IndicatorPanel* indicator = h.form->indicator();
  const auto redAbove = [&] {
    indicator->layout()->activate();
    return indicator->Image1->y() < indicator->Image2->y();
  };
  QVERIFY(redAbove());
  // A click on either picture or either label swaps them.
  QTest::mouseClick(indicator->Image2, Qt::LeftButton);
  QVERIFY(!indicator->redInArming());
  QVERIFY(!redAbove());
  QVERIFY(!h.values().redLedInArming);
  QTest::mouseClick(indicator->findChildren<QLabel*>().front(), Qt::LeftButton);
  QVERIFY(indicator->redInArming());
  QVERIFY(redAbove());
  QVERIFY(h.values().redLedInArming);
}

void ZoneWindowTest::printWithoutAPrinterOffersAPdf() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
  h.form->printer().printerAvailable = [] { return false; };
  const QString pdf = h.dir.filePath(QStringLiteral("form.pdf"));
  h.form->printer().pdfFileDialog = [&](QWidget*, const QString&) { return std::optional<QString>(pdf); };
  h.prompt.queueAnswer(suite::Yes);
  QTest::mouseClick(h.form->BitBtn5, Qt::LeftButton);
  // The question, then where the file went.
  QCOMPARE(texts(h.prompt),
           (QStringList{QStringLiteral("Принтер не настроен. Сохранить страницу в файл PDF?"),
                        QStringLiteral("Страница сохранена в файл PDF:\r") + QDir::toNativeSeparators(pdf)}));
  QCOMPARE(h.prompt.shown().back().type, suite::MessageType::Information);
  QFile file(pdf);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QVERIFY(file.read(5) == "%PDF-");
  QVERIFY(file.size() > 10000);  // the window's picture is in it

  // "Нет": nothing is written.
  QFile::remove(pdf);
  h.prompt.clear();
  h.prompt.queueAnswer(suite::No);
  QTest::mouseClick(h.form->BitBtn5, Qt::LeftButton);
  QVERIFY(!QFile::exists(pdf));
  QCOMPARE(h.prompt.shown().size(), std::size_t{1});
}

void ZoneWindowTest::f1OpensTheAboutWindow() {
  FormHarness h(*gProgram);
  QVERIFY(h.start());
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
  QCOMPARE(h.form->aboutWindow(), about);
  // Hidden or minimised, the plasma stops; shown again, it runs.
  QVERIFY(about->animating());
  about->showMinimized();
  QTRY_VERIFY(!about->animating());
  about->showNormal();
  QTRY_VERIFY(about->animating());
  about->hide();
  QVERIFY(!about->animating());
  const int frames = about->framesDrawn();
  QTest::qWait(50);
  QCOMPARE(about->framesDrawn(), frames);
  about->show();
  // Escape closes it.
  QTest::keyClick(about, Qt::Key_Escape);
  QTRY_VERIFY(!h.form->aboutWindow());
}

// Switching the key panel, the two-frequency box or the doubler changes
// neither the window's size nor the place of any other control.
void ZoneWindowTest::theFormKeepsItsSizeWhenPartsComeAndGo() {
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

// Every write starts its bar from empty, not from where the last one ended.
void ZoneWindowTest::theProgressBarStartsFromEmptyForEachWrite() {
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
void ZoneWindowTest::keyReadingComesBackWithTheBox() {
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

// The lists of 256 events open with about twenty rows, not the whole screen.
void ZoneWindowTest::eventListsOpenWithTwentyRows() {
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

void ZoneWindowTest::eventListsShareOneModel() {
  FormHarness h(*gProgram);
  for (QComboBox* list : h.form->zoneRows()->Cmbs()) {
    QCOMPARE(list->model(), static_cast<QAbstractItemModel*>(h.form->eventModel()));
    QCOMPARE(list->count(), 256);
  }
  QCOMPARE(h.form->eventModel()->rowCount(), 256);
  QCOMPARE(h.form->zoneRows()->Cmbs()[0]->itemText(86).size(), 18);
  QCOMPARE(h.form->zoneRows()->Cmbs()[0]->itemText(86).trimmed(), QStringLiteral("ВЗЛОМ"));
}

// --program ID runs the tests for that program; without it, for every
// zone-input program of the table.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return txtest::runForEachProgram(
      QApplication::arguments(), "zone-input",
      [](const tx::TxProgramInfo& program) { return program.formKind() == tx::FormKind::ZoneInput && program.zoneForm(); },
      [](const tx::TxProgramInfo& program, const QStringList& arguments) {
        gProgram = &program;
        gFacts = txtest::findZoneProgramFacts(program.id);
        ZoneWindowTest test;
        return QTest::qExec(&test, arguments);
      });
}

#include "ZoneWindowTest.moc"
