// The window of the panel autotest programmer under the offscreen platform,
// on the programmer-box simulator in virtual time, for each program of the
// table with that form (--program ID): start-up without key reading, the
// controls' design values, the panel boxes and the numbering from the own
// object number, a table of objects run through both the --image command
// and the window's "Восст." + "В файл" (the same bytes, the block written
// out by hand; every refusal names its field and writes nothing), a write
// in byte mode, and the one service key.
#include "KeyReadingPump.h"
#include "WindowHarness.h"
#include "autotest/AutotestForm.h"
#include "ImageCommand.h"
#include "core/Cp1251.h"
#include "core/PromptService.h"
#include "TemplateFile.h"
#include "Clock.h"
#include "Commands.h"
#include "ProgrammerConnection.h"
#include "ProgrammerLink.h"
#include "ProgrammerSimulator.h"
#include "SimulatedChip.h"
#include "TxProgramTable.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

const tx::TxProgramInfo* gProgram = nullptr;

struct Harness : txtest::SimulatedWindow<tx::AutotestForm> {
  // programSubfolder: the program runs from that folder under dir, not from dir.
  explicit Harness(bool silentBox = false, const QString& programSubfolder = {})
      : SimulatedWindow(*gProgram, silentBox, programSubfolder) {}
  void serviceKey(Qt::KeyboardModifiers extra = {}) {
    QTest::keyClick(form->SpinEdit5, Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier | extra);
  }
};

using txtest::contents;

bool put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

using Panels = QList<QPair<int, int>>;  // panel k, its object number

// The 68 bytes after P, written out: six head bytes, then two bytes per
// panel, high byte first, zero for a panel not served.
QByteArray block(std::initializer_list<int> head, const Panels& panels) {
  QByteArray bytes;
  for (int b : head) bytes.append(char(b));
  for (int k = 1; k <= 31; ++k) {
    int number = 0;
    for (const auto& [panel, n] : panels)
      if (panel == k) number = n;
    bytes.append(char(number >> 8));
    bytes.append(char(number & 0xFF));
  }
  return bytes;
}

int byteWrites(const tx::sim::ProgrammerSimulator& box) {
  int writes = 0;
  for (const tx::sim::LogEntry& e : box.log())
    if (e.kind == tx::sim::LogEntry::Command && e.code == tx::cmd::ProgramByte) ++writes;
  return writes;
}

}  // namespace

Q_DECLARE_METATYPE(Panels)

class AutotestWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void controlsStartWithTheirDesignValues();
  void aPanelsBoxEnablesItsNumberAndTheOwnNumberNumbersThePanels();
  void objectsThroughTheCommandAndTheWindow_data();
  void objectsThroughTheCommandAndTheWindow();
  void aWriteCarriesThePanelsAndSmsToChipAndSettings();
  void writeFailuresShowOneMessageAndTheErrorStatus();
  void theServiceKeyShowsOrHidesOnlyTheSaveButton();
  void saveToFileSuggestsAFolderTheUserOwns_data();
  void saveToFileSuggestsAFolderTheUserOwns();
};

void AutotestWindowTest::initTestCase() {
  QVERIFY(gProgram && gProgram->autotestForm());
  qInfo("program %s", gProgram->id);
  txtest::quietOffscreenWarnings();
}

void AutotestWindowTest::controlsStartWithTheirDesignValues() {
  Harness h;
  tx::AutotestForm& f = *h.form;
  const struct {
    QSpinBox* spin;
    const char* name;
    int minimum, maximum, value;
  } spins[] = {
      {f.SpinEdit1, "SpinEdit1", 1, 7, 1},
      {f.SpinEdit5, "SpinEdit5", 1001, 32000, 1001},
      {f.SpinEdit9, "SpinEdit9", 0, 255, 4},
      {f.SpinEdit11, "SpinEdit11", 0, 59, 0},
  };
  for (const auto& s : spins) {
    QCOMPARE(s.spin->objectName(), QLatin1String(s.name));
    QCOMPARE(s.spin->minimum(), s.minimum);
    QCOMPARE(s.spin->maximum(), s.maximum);
    QCOMPARE(s.spin->value(), s.value);
  }
  QVERIFY(!f.SMS->isChecked());
  QCOMPARE(f.PPKs().size(), std::size_t(31));
  QCOMPARE(f.Objs().size(), std::size_t(31));
  for (int k = 1; k <= 31; ++k) {
    QCheckBox* box = f.PPKs()[std::size_t(k - 1)];
    QSpinBox* number = f.Objs()[std::size_t(k - 1)];
    QCOMPARE(box->objectName(), QStringLiteral("PPK%1").arg(k));
    QCOMPARE(number->objectName(), QStringLiteral("Obj%1").arg(k));
    QCOMPARE(box->text(), k < 10 ? QStringLiteral("  %1").arg(k) : QString::number(k));
    QVERIFY(!box->isChecked());
    QCOMPARE(number->value(), 1000 + k);
    QCOMPARE(number->minimum(), 1001);
    QCOMPARE(number->maximum(), 32000);
    QVERIFY(!number->isEnabled());
  }
  QStringList labels;
  for (const QLabel* l : f.findChildren<QLabel*>()) labels << l->text();
  for (const char16_t* text : {u"Ст.код", u"Упр.", u"час", u"мин,"})
    QVERIFY2(labels.contains(QString::fromUtf16(text)), qPrintable(labels.join(u'|')));
  QCOMPARE(f.SMS->text(), QStringLiteral("SMS"));
}

void AutotestWindowTest::aPanelsBoxEnablesItsNumberAndTheOwnNumberNumbersThePanels() {
  Harness h;
  QVERIFY(h.start());
  tx::AutotestForm& f = *h.form;
  f.PPKs()[4]->setChecked(true);
  QVERIFY(f.Objs()[4]->isEnabled());
  QVERIFY(!f.Objs()[5]->isEnabled());
  f.Objs()[4]->setValue(2222);
  QCOMPARE(f.autotestModel().values().panels[4].objectNumber, 2222);
  f.PPKs()[4]->setChecked(false);
  QVERIFY(!f.Objs()[4]->isEnabled());
  // A new own number numbers every panel from it, up to 32000.
  f.SpinEdit5->setValue(31990);
  for (const auto& [k, want] : Panels{{1, 31990}, {5, 31994}, {11, 32000}, {31, 32000}})
    QCOMPARE(f.Objs()[std::size_t(k - 1)]->value(), want);
  QVERIFY(h.prompt.shown().empty());
}

// Each object's saved section, run through the --image command and through
// a fresh window ("Упр.", "Ст.код", "Восст.", "В файл").
void AutotestWindowTest::objectsThroughTheCommandAndTheWindow_data() {
  QTest::addColumn<QByteArray>("section");  // the lines of [Tx<object>]
  QTest::addColumn<int>("object");
  QTest::addColumn<int>("startCode");
  QTest::addColumn<QString>("refusal");    // empty: an image is written
  QTest::addColumn<bool>("atRestore");     // the refusal comes at "Восст."
  QTest::addColumn<QByteArray>("block");   // the bytes after P
  QTest::addColumn<Panels>("served");

  QTest::newRow("nothing saved: a fresh form's values")
      << QByteArray() << 1001 << 1 << QString() << false << block({4, 0, 0x00, 0x30, 0x03, 0xE9}, {}) << Panels{};
  QTest::newRow("panels 1, 5 and 31, SMS, start code 4")
      << QByteArray("Obj1=2001\r\nObj5=2222\r\nObj31=32000\r\nTimeTestHour=12\r\nTimeTestMin=30\r\nSMS=1\r\n") << 2001
      << 4 << QString() << false
      << block({12, 30, 0x40, 0x90, 0x07, 0xD1}, {{1, 0x07D1}, {5, 0x08AE}, {31, 0x7D00}})
      << Panels{{1, 2001}, {5, 2222}, {31, 32000}};
  QTest::newRow("a zero number leaves its panel out, start code 7")
      << QByteArray("Obj3=0\r\nObj4=1500\r\nTimeTestHour=0\r\nTimeTestMin=1\r\n") << 1001 << 7 << QString() << false
      << block({0, 1, 0x00, 0xF0, 0x03, 0xE9}, {{4, 0x05DC}}) << Panels{{4, 1500}};
  const QByteArray none;
  QTest::newRow("a panel number above the range")
      << QByteArray("Obj7=32001\r\n") << 1001 << 1
      << QStringLiteral("номер объекта 32001 ключа Obj7 в разделе [Tx1001] должен быть от 1001 до 32000") << true
      << none << Panels{};
  QTest::newRow("a panel number below the range")
      << QByteArray("Obj2=1000\r\n") << 1001 << 1
      << QStringLiteral("номер объекта 1000 ключа Obj2 в разделе [Tx1001] должен быть от 1001 до 32000") << true
      << none << Panels{};
  QTest::newRow("a panel number that is not a number")
      << QByteArray("Obj12=12a\r\n") << 1001 << 1
      << QStringLiteral("значение \"12a\" ключа Obj12 в разделе [Tx1001] не является целым числом") << true << none
      << Panels{};
  QTest::newRow("a zero autotest period")
      << QByteArray("Obj1=1001\r\nTimeTestHour=0\r\nTimeTestMin=0\r\n") << 1001 << 1
      << QStringLiteral("Установите ненулевой период тестового сигнала") << false << none << Panels{{1, 1001}};
}

void AutotestWindowTest::objectsThroughTheCommandAndTheWindow() {
  QFETCH(QByteArray, section);
  QFETCH(int, object);
  QFETCH(int, startCode);
  QFETCH(QString, refusal);
  QFETCH(bool, atRestore);
  QFETCH(QByteArray, block);
  QFETCH(Panels, served);

  Harness h;
  const QByteArray settings =
      "[Common]\r\nComPort=1\r\n[Tx" + QByteArray::number(object) + "]\r\n" + section;
  QVERIFY(put(h.settingsPath(), settings));
  const int P = 1765;

  // The command.
  const QString fromCommand = h.dir.filePath(QStringLiteral("command.tsk"));
  const tx::ImageCommandPlaces places{h.settingsPath(), {}, h.dir.path(), h.dir.path()};
  QString out, err;
  QTextStream output(&out), errors(&err);
  const tx::ImageCommandOptions options = tx::parseImageCommand(
      {QLatin1String(gProgram->id), "--image", QString::number(object), "--start-code", QString::number(startCode),
       "-o", fromCommand, "--simulate"});
  const int exit = tx::runImageCommand(*gProgram, options, places, output, errors);
  output.flush();
  errors.flush();
  if (refusal.isEmpty()) {
    QCOMPARE(exit, int(tx::ImageWritten));
    QVERIFY2(err.isEmpty(), qPrintable(err));
    const QByteArray image = contents(fromCommand);
    QCOMPARE(image.size(), 1833);
    QCOMPARE(image.mid(P), block);
    QCOMPARE(image.left(P), tx::placeholderTemplate(QLatin1String(gProgram->templateFile)).left(P));
  } else {
    QCOMPARE(exit, int(tx::ImageRefused));
    QVERIFY2(err.contains(refusal), qPrintable(err));
    QVERIFY(!QFile::exists(fromCommand));
  }
  QCOMPARE(contents(h.settingsPath()), settings);

  // The window.
  QVERIFY(h.start());
  h.form->SpinEdit5->setValue(object);
  h.form->SpinEdit1->setValue(startCode);
  QTest::mouseClick(h.form->BitBtn4, Qt::LeftButton);
  if (atRestore) {
    QCOMPARE(h.prompt.texts().size(), 1);
    QVERIFY2(h.prompt.texts().front().contains(refusal), qPrintable(h.prompt.texts().front()));
    // The form is as it was: every panel at its default and not served.
    for (int k = 1; k <= 31; ++k) {
      QVERIFY(!h.form->PPKs()[std::size_t(k - 1)]->isChecked());
      QCOMPARE(h.form->Objs()[std::size_t(k - 1)]->value(), object + k - 1);
    }
    QCOMPARE(contents(h.settingsPath()), settings);
    return;
  }
  QVERIFY(h.prompt.shown().empty());
  // The restored panels are checked with their numbers beside them.
  for (int k = 1; k <= 31; ++k) {
    int number = 0;
    for (const auto& [panel, n] : served)
      if (panel == k) number = n;
    QCOMPARE(h.form->PPKs()[std::size_t(k - 1)]->isChecked(), number != 0);
    QCOMPARE(h.form->Objs()[std::size_t(k - 1)]->isEnabled(), number != 0);
    QCOMPARE(h.form->Objs()[std::size_t(k - 1)]->value(), number != 0 ? number : std::min(object + k - 1, 32000));
  }
  h.serviceKey();
  const QString fromWindow = h.dir.filePath(QStringLiteral("window.tsk"));
  QString suggested;
  h.form->saveDialogHook = [&](const QString& s) {
    suggested = s;
    return std::optional<QString>(fromWindow);
  };
  if (refusal.isEmpty()) h.prompt.queueAnswer(suite::Yes);  // the placeholder question
  QTest::mouseClick(h.form->BitBtn6, Qt::LeftButton);
  if (!refusal.isEmpty()) {
    QCOMPARE(h.prompt.texts(), QStringList{refusal});
    QVERIFY(!QFile::exists(fromWindow));
    QCOMPARE(contents(h.settingsPath()), settings);
    return;
  }
  QCOMPARE(suggested, h.dir.filePath(QStringLiteral("Orv%1.tsk").arg(object)));
  QCOMPARE(contents(fromWindow), contents(fromCommand));
  QCOMPARE(byteWrites(h.box()), 0);  // nothing went to the chip
}

void AutotestWindowTest::aWriteCarriesThePanelsAndSmsToChipAndSettings() {
  Harness h;
  QVERIFY(h.start());
  h.form->SpinEdit5->setValue(4321);
  h.form->SpinEdit1->setValue(2);
  h.form->PPKs()[1]->setChecked(true);
  h.form->SMS->setChecked(true);
  h.box().clearLog();
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QVERIFY2(h.prompt.shown().empty(), qPrintable(h.prompt.texts().join(u'|')));
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ok!"));
  QCOMPARE(byteWrites(h.box()), 4096);
  // The chip holds the template, the block and 0xFF after it.
  const auto& cells = h.box().chip()->flash().cells();
  const QByteArray tpl = tx::placeholderTemplate(QLatin1String(gProgram->templateFile));
  const QByteArray want = tpl.left(1765) + block({4, 0, 0x40, 0x50, 0x10, 0xE1}, {{2, 4322}}) +
                          QByteArray(4096 - 1833, char(0xFF));
  QCOMPARE(QByteArray(reinterpret_cast<const char*>(cells.data()), int(cells.size())), want);
  // The object's settings were saved; the programmer does not read keys.
  QCOMPARE(contents(h.settingsPath()),
           QByteArray("[Common]\r\nComPort=1\r\n[Tx4321]\r\nObj2=4322\r\nTimeTestHour=4\r\nTimeTestMin=0\r\nSMS=1\r\n"));
  QVERIFY(!h.form->link().keyReadingAttached());
  QVERIFY(!h.box().keyReading());
}

// Without key reading after the write, a failure is reported once: no
// second reset follows it.
void AutotestWindowTest::writeFailuresShowOneMessageAndTheErrorStatus() {
  const QString noReply = QStringLiteral("Нет отклика от программатора");
  const struct {
    const char* name;
    std::function<void(Harness&)> fault;
    QString message;
  } cases[] = {
      {"no chip", [](Harness& h) { h.box().removeChip(); }, tx::chipMissingText(gProgram->chip)},
      {"programmer silent", [](Harness& h) { h.box().faults().silent = true; }, noReply},
      {"programmer stops answering mid-write",
       [](Harness& h) { h.box().faults().pullCableAfterBytes = h.box().bytesReceived() + 3000; }, noReply},
  };
  QCOMPARE(tx::chipMissingText(gProgram->chip), QStringLiteral("Микросхема AT89C2051 не обнаружена"));
  for (const auto& c : cases) {
    Harness h;
    QVERIFY(h.start());
    c.fault(h);
    QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
    QVERIFY2(h.prompt.texts() == QStringList{c.message}, qPrintable(h.prompt.texts().join(u'|')));
    QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ошибка!!!"));
    QVERIFY2(byteWrites(h.box()) < 4096, c.name);
    QVERIFY(!h.form->commandRunning());
    QVERIFY(h.form->isVisible());
  }
}

void AutotestWindowTest::theServiceKeyShowsOrHidesOnlyTheSaveButton() {
  // During the start-up wait it ends the wait, and enables nothing itself.
  {
    Harness h(true);  // no programmer on the port
    int pumps = 0;
    bool enabledRightAfterTheKey = true;
    h.form->pumpHook = [&] {
      if (++pumps != 50) return;
      h.serviceKey();
      enabledRightAfterTheKey = h.form->BitBtn1->isEnabled() || h.form->BitBtn4->isEnabled();
    };
    QVERIFY(h.start());
    QVERIFY(!enabledRightAfterTheKey);
    QVERIFY(!h.form->BitBtn6->isHidden());
    QCOMPARE(h.form->windowTitle(), QStringLiteral("Zefra + Orvino"));
    QVERIFY(h.form->BitBtn1->isEnabled());
    // Without key reading nothing asks the silent programmer after the wait.
    QVERIFY(h.prompt.shown().empty());
  }
  Harness h;
  QVERIFY(h.start());
  const auto buttons = [&] {
    return QList<bool>{h.form->BitBtn1->isEnabled(), h.form->BitBtn4->isEnabled(), h.form->BitBtn5->isEnabled(),
                       h.form->BitBtn2->isEnabled(), h.form->BitBtn1->isHidden(), h.form->BitBtn4->isHidden()};
  };
  const QList<bool> before = buttons();
  h.serviceKey();
  QVERIFY(!h.form->BitBtn6->isHidden());
  QCOMPARE(buttons(), before);
  h.serviceKey(Qt::KeypadModifier);
  QVERIFY(h.form->BitBtn6->isHidden());
  // Other modifiers with Insert, and F1, do nothing.
  h.serviceKey(Qt::ShiftModifier);
  QVERIFY(h.form->BitBtn6->isHidden());
  QTest::keyClick(h.form.get(), Qt::Key_F1);
  QVERIFY(!h.form->aboutWindow());
  QCOMPARE(buttons(), before);
}

// "В файл" suggests the program's own folder only for a program run from
// where it was built; an installed program (its data folder
// <prefix>/share/quellor beside <prefix>/bin) suggests the user's documents,
// even when it could write into its own folder (run as root).
void AutotestWindowTest::saveToFileSuggestsAFolderTheUserOwns_data() {
  QTest::addColumn<QString>("programFolder");  // under the harness's folder
  QTest::addColumn<bool>("installed");
  QTest::newRow("run from its build folder") << QStringLiteral("build") << false;
  QTest::newRow("installed under a prefix") << QStringLiteral("prefix/bin") << true;
}
void AutotestWindowTest::saveToFileSuggestsAFolderTheUserOwns() {
  QFETCH(QString, programFolder);
  QFETCH(bool, installed);
  Harness h(false, programFolder);
  const QString programDir = h.dir.filePath(programFolder);
  QVERIFY(QDir().mkpath(programDir));
  if (installed) QVERIFY(QDir().mkpath(h.dir.filePath(QStringLiteral("prefix/share/quellor"))));
  QVERIFY(QFileInfo(programDir).isWritable());
  QVERIFY(h.start());
  h.serviceKey();
  QString suggested;
  h.form->saveDialogHook = [&](const QString& s) {
    suggested = s;
    return std::optional<QString>();  // the user cancels
  };
  h.prompt.queueAnswer(suite::Yes);  // the placeholder question
  QTest::mouseClick(h.form->BitBtn6, Qt::LeftButton);
  QVERIFY(!suggested.isEmpty());
  const QString folder = QFileInfo(suggested).absolutePath();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QCOMPARE(folder, installed ? QDir::cleanPath(documents.isEmpty() ? QDir::homePath() : documents) : programDir);
  QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Orv%1.tsk").arg(h.form->SpinEdit5->value()));
  QVERIFY(QDir(programDir).entryList(QDir::Files).isEmpty());
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return txtest::runForEachProgram(
      QApplication::arguments(), "panel autotest",
      [](const tx::TxProgramInfo& program) { return program.formKind() == tx::FormKind::PanelAutotest && program.autotestForm(); },
      [](const tx::TxProgramInfo& program, const QStringList& arguments) {
        gProgram = &program;
        AutotestWindowTest test;
        return QTest::qExec(&test, arguments);
      });
}

#include "AutotestWindowTest.moc"
