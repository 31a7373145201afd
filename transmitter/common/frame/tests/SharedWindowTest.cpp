// What the window of every form kind does alike, run for each program of the
// table (--program ID by each program's tx.ID.window test, or for all of
// them): start-up waits for the box and ends with the ready caption, a
// write ends "Ok!" with the chip holding the model's image, "В файл" writes
// what --image writes, and a number box
// outside its range says so and keeps the focus; a second copy over the same
// settings file reads it, writes chips and files, and saves nothing. What only one
// form kind has stays in that kind's own window tests.
#include "PanelProgramCases.h"
#include "ProgramForms.h"
#include "TxFormFrame.h"
#include "WindowHarness.h"
#include "ZoneProgramFacts.h"

#include "ConnectionCheckDialog.h"

#include "ComposeResult.h"
#include "ImageCommand.h"
#include "KeyReadingPump.h"
#include "SimulatedChip.h"
#include "TemplateFile.h"
#include "ProgrammerLink.h"
#include "SettingsLocation.h"
#include "TxProgramModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QFile>
#include <QTextStream>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

const tx::TxProgramInfo* gProgram = nullptr;

// The program's window on the simulated box, made as the program makes it.
struct AnyWindow : txtest::SimulatedWindow<tx::TxFormFrame> {
  AnyWindow() : SimulatedWindow(*gProgram) {}
};

// One copy of the program over the settings file in `folder`, made as a
// real run makes it: the settings file's lock taken first.
struct Copy {
  explicit Copy(const QTemporaryDir& folder) {
    tx::TxFrameEnvironment env = txtest::simulatedEnvironment(*gProgram, folder, &prompt, false, clock);
    tx::takeSettingsLock(env.settings, QLatin1String(gProgram->id));
    form = tx::makeProgramForm(std::move(env));
    form->endProgramHook = [] {};
  }
  tx::sim::ProgrammerSimulator& box() { return *form->connection().simulator(); }
  // The messages shown, leaving out the placeholder question "В файл" asks.
  QStringList messages() const {
    QStringList texts;
    for (const suite::RecordingPrompt::Shown& shown : prompt.shown())
      if (shown.type != suite::MessageType::Confirmation) texts << shown.text;
    return texts;
  }

  std::shared_ptr<tx::VirtualClock> clock = std::make_shared<tx::VirtualClock>();
  suite::RecordingPrompt prompt;
  std::unique_ptr<tx::TxFormFrame> form;
};

// "Запись" of object `object` (a program with a key reader gets a key into
// its list first); false unless it ended "Ok!".
bool writeObject(Copy& copy, int object) {
  copy.form->findChild<QSpinBox*>(QStringLiteral("SpinEdit5"))->setValue(object);
  if (gProgram->keyList) {
    if (!copy.box().touchKey(tx::sim::keyRom(0x01, {0x03, 0x22, 0x33, 0x44, 0x55, 0x66}), copy.clock->seconds()))
      return false;
    copy.form->keyPump().poll();
  }
  QTest::mouseClick(copy.form->BitBtn1, Qt::LeftButton);
  return copy.form->Panel1->text() == QStringLiteral("Ok!");
}

// "В файл" into `path`, the placeholder question answered "Да".
QByteArray saveToFile(Copy& copy, const QString& path) {
  if (copy.form->BitBtn6->isHidden())
    QTest::keyClick(copy.form.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
  copy.form->saveDialogHook = [path](const QString&) { return std::optional<QString>(path); };
  copy.prompt.queueAnswer(suite::Yes);
  QTest::mouseClick(copy.form->BitBtn6, Qt::LeftButton);
  return txtest::contents(path);
}

// The caption after start-up and the progress bar's end, as each kind's
// hand-written facts give them.
struct StartFacts {
  QString readyCaption;
  int gaugeMaximum;
};

StartFacts startFacts(const tx::TxProgramInfo& program) {
  if (const txtest::ZoneProgramFacts* zone = txtest::findZoneProgramFacts(program.id))
    return {QString::fromUtf16(zone->readyCaption), zone->gaugeMaximum};
  if (const txtest::PanelProgramFacts* panel = txtest::findPanelProgramFacts(program.id))
    return {QString::fromUtf16(panel->readyCaption), panel->gaugeMaximum};
  return {QStringLiteral("Zefra + Orvino"), 4095};  // the panel autotest program
}

}  // namespace

class SharedWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void startUpWaitsWithTheQuestionCursorThenShowsTheReadyCaption();
  void writeEndsOkWithTheChipHoldingTheModelsImage();
  void saveToFileEqualsTheImageCommand();
  void aNumberOutsideItsRangeIsToldAndKeepsTheFocus_data();
  void aNumberOutsideItsRangeIsToldAndKeepsTheFocus();
  void aRightClickOpensTheSettingsMenuWithTheConnectionCheck();
  void aSecondCopyReadsTheSettingsButSavesNothing();
};

void SharedWindowTest::initTestCase() {
  QVERIFY(gProgram);
  qInfo("program %s", gProgram->id);
  txtest::quietOffscreenWarnings();
  // The settings files' locks of these tests, away from the user's own.
  static QTemporaryDir runtime;
  QVERIFY(runtime.isValid());
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
}

// The wait shows its caption and the question cursor with the buttons off;
// then the ready caption, the buttons on, "В файл" hidden, key reading only
// for a program with a key reader, no message, and the settings file made
// with the port number.
void SharedWindowTest::startUpWaitsWithTheQuestionCursorThenShowsTheReadyCaption() {
  const StartFacts facts = startFacts(*gProgram);
  AnyWindow w;
  QString captionDuringWait;
  Qt::CursorShape cursorDuringWait = Qt::ArrowCursor;
  bool writeEnabledDuringWait = true;
  w.form->pumpHook = [&] {
    if (!captionDuringWait.isEmpty()) return;
    captionDuringWait = w.form->windowTitle();
    cursorDuringWait = w.form->cursor().shape();
    writeEnabledDuringWait = w.form->BitBtn1->isEnabled() || w.form->BitBtn4->isEnabled();
  };
  QVERIFY(w.form->FormCreate());
  QCOMPARE(captionDuringWait, QStringLiteral("Ожидание отклика программатора"));
  QCOMPARE(cursorDuringWait, Qt::WhatsThisCursor);
  QVERIFY(!writeEnabledDuringWait);
  QCOMPARE(w.form->windowTitle(), facts.readyCaption);
  QCOMPARE(w.form->cursor().shape(), Qt::ArrowCursor);
  QVERIFY(w.form->BitBtn1->isEnabled());
  QVERIFY(w.form->BitBtn4->isEnabled());
  QVERIFY(w.form->BitBtn6->isHidden());
  QCOMPARE(w.form->Gauge1->maximum(), facts.gaugeMaximum);
  // A program without a key reader leaves the programmer after its reset.
  QCOMPARE(w.form->link().keyReadingAttached(), gProgram->keyList);
  QCOMPARE(w.form->keyPump().active(), gProgram->keyList);
  QCOMPARE(w.box().keyReading(), gProgram->keyList);
  QVERIFY(w.prompt.shown().empty());
  QCOMPARE(txtest::contents(w.settingsPath()), QByteArray("[Common]\r\nComPort=1\r\n"));
}

// "Запись" of a fresh form: erase and write shown in the status, "Ok!" in
// green, the bar full, the whole chip written with exactly the image the
// model composes, the object's section saved, and key reading running again
// only for a program with a key reader.
void SharedWindowTest::writeEndsOkWithTheChipHoldingTheModelsImage() {
  const StartFacts facts = startFacts(*gProgram);
  AnyWindow w;
  QVERIFY(w.form->FormCreate());
  w.form->findChild<QSpinBox*>(QStringLiteral("SpinEdit5"))->setValue(4321);
  w.form->findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->setValue(2);
  // A program with a key reader writes only with a key in its list.
  if (gProgram->keyList) {
    QVERIFY(w.box().touchKey(tx::sim::keyRom(0x01, {0x5A, 0x22, 0x33, 0x44, 0x55, 0x66}), w.clock->seconds()));
    w.form->keyPump().poll();
  }
  QStringList statuses;
  w.form->pumpHook = [&] {
    if (statuses.isEmpty() || statuses.back() != w.form->Panel1->text()) statuses << w.form->Panel1->text();
  };
  QTest::mouseClick(w.form->BitBtn1, Qt::LeftButton);
  QVERIFY2(w.prompt.shown().empty(), qPrintable(w.prompt.texts().join(u'|')));
  QCOMPARE(w.form->Panel1->text(), QStringLiteral("Ok!"));
  QCOMPARE(w.form->Panel1->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  QVERIFY(statuses.contains(QStringLiteral("Стирание")));
  QVERIFY(statuses.contains(QStringLiteral("Запись")));
  QCOMPARE(w.form->Gauge1->value(), facts.gaugeMaximum);
  QCOMPARE(w.form->cursor().shape(), Qt::ArrowCursor);
  const bool pageMode = gProgram->writeMode == tx::WriteMode::Page;
  QCOMPARE(txtest::chipWrites(w.box(), pageMode), pageMode ? 128 : 4096);
  const auto tpl = tx::checkTemplate(tx::placeholderTemplate(QLatin1String(gProgram->templateFile)),
                                     gProgram->templateSize, gProgram->version);
  QVERIFY(tpl);
  const tx::ComposeResult expected = w.form->model().compose(*tpl);
  QCOMPARE(int(expected.error), int(tx::ComposeError::None));
  QVERIFY(w.box().chip()->flash().cells() == expected.image.bytes());
  QVERIFY(txtest::contents(w.settingsPath()).contains("[Tx4321]\r\n"));
  QCOMPARE(w.form->link().keyReadingAttached(), gProgram->keyList);
  QCOMPARE(w.box().keyReading(), gProgram->keyList);
  QVERIFY(!w.form->commandRunning());
}

// "В файл" of an object saved by "Запись", restored in a fresh window with
// another start code, writes the same bytes as --image of that object.
void SharedWindowTest::saveToFileEqualsTheImageCommand() {
  AnyWindow first;
  QVERIFY(first.form->FormCreate());
  first.form->findChild<QSpinBox*>(QStringLiteral("SpinEdit5"))->setValue(2468);
  if (gProgram->keyList) {
    QVERIFY(first.box().touchKey(tx::sim::keyRom(0x01, {0x03, 0x22, 0x33, 0x44, 0x55, 0x66}), first.clock->seconds()));
    first.form->keyPump().poll();
  }
  QTest::mouseClick(first.form->BitBtn1, Qt::LeftButton);
  QCOMPARE(first.form->Panel1->text(), QStringLiteral("Ok!"));

  AnyWindow w;
  QVERIFY(QFile::copy(first.settingsPath(), w.settingsPath()));
  QVERIFY(w.form->FormCreate());
  w.form->findChild<QSpinBox*>(QStringLiteral("SpinEdit5"))->setValue(2468);
  w.form->findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->setValue(3);
  QTest::mouseClick(w.form->BitBtn4, Qt::LeftButton);
  QVERIFY(w.prompt.shown().empty());
  QTest::keyClick(w.form.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
  const QString fromWindow = w.dir.filePath(QStringLiteral("window.tsk"));
  w.form->saveDialogHook = [&](const QString&) { return std::optional<QString>(fromWindow); };
  w.prompt.queueAnswer(suite::Yes);  // the placeholder question
  QTest::mouseClick(w.form->BitBtn6, Qt::LeftButton);
  const QByteArray windowImage = txtest::contents(fromWindow);
  QVERIFY(windowImage.size() >= gProgram->templateSize);

  const QString fromCommand = w.dir.filePath(QStringLiteral("command.tsk"));
  const tx::ImageCommandPlaces places{w.settingsPath(), {}, w.dir.path(), w.dir.path()};
  QString out, err;
  QTextStream output(&out), errors(&err);
  const tx::ImageCommandOptions options = tx::parseImageCommand(
      {QLatin1String(gProgram->id), "--image", "2468", "--start-code", "3", "-o", fromCommand, "--simulate"});
  QCOMPARE(tx::runImageCommand(*gProgram, options, places, output, errors), int(tx::ImageWritten));
  QVERIFY2(err.isEmpty(), qPrintable(err));
  QCOMPARE(txtest::contents(fromCommand), windowImage);
}

// An empty number box or one below its minimum says which numbers it takes
// and gets the focus back; its last valid number stays. The own number
// (SpinEdit5) in every kind, and the number boxes each kind has besides.
void SharedWindowTest::aNumberOutsideItsRangeIsToldAndKeepsTheFocus_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("typed");
  QTest::newRow("own number empty") << QStringLiteral("SpinEdit5") << QString();
  QTest::newRow("own number below the minimum") << QStringLiteral("SpinEdit5") << QStringLiteral("0");
  switch (gProgram->formKind()) {
    case tx::FormKind::ZoneInput:
      break;
    case tx::FormKind::PanelInterface:
      QTest::newRow("debounce empty") << QStringLiteral("Dr1") << QString();
      QTest::newRow("autotest minutes empty") << QStringLiteral("SpinEdit11") << QString();
      break;
    case tx::FormKind::PanelAutotest:
      QTest::newRow("autotest hours empty") << QStringLiteral("SpinEdit9") << QString();
      break;
  }
}

void SharedWindowTest::aNumberOutsideItsRangeIsToldAndKeepsTheFocus() {
  QFETCH(QString, box);
  QFETCH(QString, typed);
  AnyWindow w;
  QVERIFY(w.form->FormCreate());
  w.form->show();
  w.form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
  auto* number = w.form->findChild<QSpinBox*>(box);
  QVERIFY(number);
  if (!typed.isEmpty()) QVERIFY(typed.toInt() < number->minimum());
  const int kept = number->minimum() + number->singleStep();
  number->setValue(kept);
  number->setFocus();
  QTRY_VERIFY(number->hasFocus());
  auto* line = number->findChild<QLineEdit*>();
  QVERIFY(line);
  line->setText(typed);
  auto* ownNumber = w.form->findChild<QSpinBox*>(QStringLiteral("SpinEdit5"));
  auto* startCode = w.form->findChild<QSpinBox*>(QStringLiteral("SpinEdit1"));
  QVERIFY(ownNumber && startCode);
  QSpinBox* other = number == startCode ? ownNumber : startCode;
  other->setFocus();  // leaving the box
  QCOMPARE(w.prompt.texts(), QStringList{QStringLiteral("Неверное значение поля.\rВведите число от %1 до %2.")
                                             .arg(number->minimum())
                                             .arg(number->maximum())});
  QCOMPARE(w.prompt.shown().front().type, suite::MessageType::Error);
  QTRY_VERIFY(number->hasFocus());
  QCOMPARE(number->value(), kept);
  if (number == ownNumber) QCOMPARE(w.form->model().objectNumber(), kept);

  // Numbers inside the range pass without a word.
  for (const int inside : {number->minimum() + 1, number->maximum()}) {
    w.prompt.clear();
    line->setText(QString::number(inside));
    other->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(w.prompt.shown().empty());
    QCOMPARE(number->value(), inside);
    number->setFocus();
    QTRY_VERIFY(number->hasFocus());
  }
}

// A right click on the window opens a menu holding "Настройка"; its
// "Порт программатора…" is locked under --simulate, its
// "Проверка подключения…" shows the check of this machine, the lines
// quellor-cli check prints.
void SharedWindowTest::aRightClickOpensTheSettingsMenuWithTheConnectionCheck() {
  AnyWindow w;
  auto* settings = w.form->findChild<QMenu*>(QStringLiteral("mnuSetting"));
  QVERIFY(settings);
  QCOMPARE(settings->title(), QStringLiteral("Настройка"));
  auto* check = settings->findChild<QAction*>(QStringLiteral("mnuConnectionCheck"));
  QVERIFY(check);
  QCOMPARE(check->text(), QStringLiteral("Проверка подключения…"));
  QVERIFY(settings->actions().contains(check));
  // "Порт программатора…" comes first; with the simulator the port is fixed
  // for the run, and the item says so.
  auto* port = settings->findChild<QAction*>(QStringLiteral("mnuProgrammerPort"));
  QVERIFY(port);
  QCOMPARE(port->text(), QStringLiteral("Порт программатора…"));
  QCOMPARE(settings->actions().indexOf(port), 0);
  QVERIFY(!port->isEnabled());
  QVERIFY2(port->toolTip().contains(QStringLiteral("--simulate")), qPrintable(port->toolTip()));
  QVERIFY(settings->toolTipsVisible());

  QList<QAction*> popupActions;
  QTimer::singleShot(0, [&] {
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      popupActions = popup->actions();
      popup->close();
    }
  });
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), w.form->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(w.form.get(), &click);
  QCOMPARE(popupActions, QList<QAction*>({settings->menuAction()}));

  QStringList shown;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<suite::connection::ConnectionCheckDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    shown = dialog->shownLines();
    dialog->reject();
  });
  check->trigger();
  const suite::connection::ProcessUserGroups user;
  QCOMPARE(shown, suite::connection::checkText(suite::connection::runConnectionCheck(user)));
}

// Two copies of the program over one settings file: the one started second
// says once at start who writes the file, and then saves nothing on any road
// that saves (the port number at start, the object on "Запись" and on
// "В файл"), while "Восст.", "Запись", "В файл" and --image work as in the
// first. Once the first copy has ended, a copy started then saves again.
void SharedWindowTest::aSecondCopyReadsTheSettingsButSavesNothing() {
  QTemporaryDir folder;
  const QString settings = folder.filePath(QLatin1String(gProgram->settingsFile));
  auto first = std::make_unique<Copy>(folder);
  QVERIFY(!first->form->environment().settings.readOnly());

  // Started while the first has not written the file yet: no file is made.
  Copy second(folder);
  QVERIFY(second.form->environment().settings.readOnly());
  QVERIFY(second.form->FormCreate());
  const QString warning =
      QStringLiteral("Программа %1 (процесс %2) уже работает с файлом настроек %3. Настройки этой копии не будут "
                     "сохраняться, чтобы две копии не затирали друг друга: эта копия только читает настройки и "
                     "записывает образы «В\u00A0файл» и в передатчик.")
          .arg(QLatin1String(gProgram->id))
          .arg(QCoreApplication::applicationPid())
          .arg(QLatin1String(gProgram->settingsFile));
  QCOMPARE(second.messages(), QStringList{warning});
  QCOMPARE(second.prompt.shown().front().type, suite::MessageType::Warning);
  QVERIFY(!QFile::exists(settings));

  QVERIFY(first->form->FormCreate());
  QVERIFY2(first->messages().isEmpty(), qPrintable(first->messages().join(u'|')));
  QVERIFY(writeObject(*first, 2468));
  const QByteArray saved = txtest::contents(settings);
  QVERIFY(saved.startsWith("[Common]\r\nComPort=1\r\n"));
  QVERIFY(saved.contains("[Tx2468]\r\n"));

  // "Восст." reads what the first saved; "В файл" writes what --image
  // builds from it (which reads the file and is not refused either).
  second.form->findChild<QSpinBox*>(QStringLiteral("SpinEdit5"))->setValue(2468);
  QTest::mouseClick(second.form->BitBtn4, Qt::LeftButton);
  const QByteArray fromWindow = saveToFile(second, folder.filePath(QStringLiteral("second.tsk")));
  QVERIFY(fromWindow.size() >= gProgram->templateSize);
  const QString fromCommand = folder.filePath(QStringLiteral("command.tsk"));
  const tx::ImageCommandPlaces places{settings, {}, folder.path(), folder.path()};
  QString out, err;
  QTextStream output(&out), errors(&err);
  const tx::ImageCommandOptions options =
      tx::parseImageCommand({QLatin1String(gProgram->id), "--image", "2468", "-o", fromCommand, "--simulate"});
  QCOMPARE(tx::runImageCommand(*gProgram, options, places, output, errors), int(tx::ImageWritten));
  QVERIFY2(err.isEmpty(), qPrintable(err));
  QCOMPARE(txtest::contents(fromCommand), fromWindow);
  QCOMPARE(txtest::contents(settings), saved);

  // "Запись" of an object the file does not hold: the chip is written with
  // the form's image, the object is not saved.
  second.box().clearLog();
  QVERIFY(writeObject(second, 3579));
  const bool pageMode = gProgram->writeMode == tx::WriteMode::Page;
  QCOMPARE(txtest::chipWrites(second.box(), pageMode), pageMode ? 128 : 4096);
  QCOMPARE(txtest::contents(settings), saved);
  QVERIFY(saveToFile(second, folder.filePath(QStringLiteral("3579.tsk"))).size() >= gProgram->templateSize);
  QCOMPARE(txtest::contents(settings), saved);
  // Nothing more was said than the warning at start.
  QCOMPARE(second.messages(), QStringList{warning});

  // The first copy ends: its lock goes with it, and a copy started now
  // saves the object as the first did.
  first.reset();
  Copy third(folder);
  QVERIFY(!third.form->environment().settings.readOnly());
  QVERIFY(third.form->FormCreate());
  QVERIFY(third.messages().isEmpty());
  QVERIFY(writeObject(third, 3579));
  QVERIFY(txtest::contents(settings).contains("[Tx3579]\r\n"));
  QVERIFY(txtest::contents(settings).contains("[Tx2468]\r\n"));
}

// --program ID runs the tests for that program; without it, for every
// program of the table.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return txtest::runForEachProgram(
      QApplication::arguments(), "transmitter", [](const tx::TxProgramInfo&) { return true; },
      [](const tx::TxProgramInfo& program, const QStringList& arguments) {
        gProgram = &program;
        SharedWindowTest test;
        return QTest::qExec(&test, arguments);
      });
}

#include "SharedWindowTest.moc"
