// The shared frame's parts that stand on their own: the About window's
// plasma and texts, the message boxes, and the key-reading idle handler; the
// warning of a second copy over a settings file another copy writes.
#include "AboutTexts.h"
#include "AboutWindow.h"
#include "KeyReadingPump.h"
#include "widgets/MessageBoxPrompt.h"
#include "PlasmaEffect.h"
#include "PortChoiceDialog.h"
#include "ProgramForms.h"
#include "SimulatorPanel.h"
#include "TxFormFrame.h"
#include "WindowHarness.h"
#include "WindowPlacement.h"
#include "core/PromptService.h"
#include "Clock.h"
#include "FormFeedback.h"
#include "ProgrammerLink.h"
#include "SerialPort.h"
#include "SettingsLocation.h"
#include "core/EditorLock.h"
#include "TxProgramTable.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QScrollBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <deque>

namespace {

// A port with bytes waiting in it; counts the reads so that a read that
// would wait for its time-out shows.
class QueuePort final : public tx::SerialPort {
 public:
  bool purge() override { return true; }
  bool setDtr(bool) override { return true; }
  bool write(const std::uint8_t*, std::size_t) override { return true; }
  std::optional<std::uint8_t> readByte() override {
    ++reads;
    if (bytes.empty()) return std::nullopt;
    const std::uint8_t b = bytes.front();
    bytes.pop_front();
    return b;
  }
  bool inputWaiting() override { return !bytes.empty(); }
  std::deque<std::uint8_t> bytes;
  int reads = 0;
};

// The settings files' locks of these tests go to a folder of their own, not
// to the user's runtime folder.
bool useOwnRuntimeFolder() {
  static QTemporaryDir runtime;
  if (!runtime.isValid()) return false;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  return true;
}

int wrap(int i) { return ((i % 1024) + 1024) % 1024; }

// Where the simulator's window goes against the form.
enum Where { Beside, Below, Corner };

}  // namespace

Q_DECLARE_METATYPE(Where)

class FrameTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void plasmaTables();
  void plasmaPaletteRunsThroughThirteenColours();
  void plasmaFrameFollowsTheFormula();
  void aboutWindowShape();
  void aboutTextsAreStoredScrambled();
  void messageBoxButtonsAndEscape();
  void keyPumpReadsOnlyWhatHasArrived();
  void aProgramAnswersOnTheTerminalWithoutAWindow();
  void simulatorPanelOffersAKeyOnlyToProgramsThatReadKeys();
  void windowsArePlacedOnTheFreeArea_data();
  void windowsArePlacedOnTheFreeArea();
  void thePortChoiceOpensOnTheSavedPort();
  void aChosenPortIsStoredAndOpenedAtOnce();
  void aSecondCopyIsWarnedOnceInAMessageBox();
  void aSecondCopyKeepsAChosenPortForThisRunOnly();
};

void FrameTest::plasmaTables() {
  const tx::PlasmaEffect plasma;
  // (trunc(512 sin(2 pi i / 1024)) + 512) mod 1024, and the same with cos.
  const std::pair<int, int> sine[] = {{0, 512}, {1, 515}, {256, 0}, {512, 512}, {768, 0}, {1023, 509}, {128, 874}};
  for (auto [i, value] : sine) QCOMPARE(plasma.sine(i), value);
  const std::pair<int, int> cosine[] = {{0, 0}, {256, 512}, {512, 0}, {768, 512}, {1, 1023}, {384, 150}};
  for (auto [i, value] : cosine) QCOMPARE(plasma.cosine(i), value);
  for (int i = 0; i < 1024; ++i) {
    QVERIFY(plasma.sine(i) >= 0 && plasma.sine(i) < 1024);
    QVERIFY(plasma.cosine(i) >= 0 && plasma.cosine(i) < 1024);
  }
}

void FrameTest::plasmaPaletteRunsThroughThirteenColours() {
  const tx::PlasmaEffect plasma;
  const auto& colours = tx::PlasmaEffect::colours();
  QCOMPARE(int(colours.size()), 13);
  QCOMPARE(colours.front(), 0xFF0000u);
  QCOMPARE(colours.back(), 0xFF0000u);
  QCOMPARE(colours[1], 0xFFFF00u);   // yellow
  QCOMPARE(colours[2], 0xFF00FFu);   // magenta
  QCOMPARE(colours[9], colours[10]);  // spring green twice
  QCOMPARE(plasma.palette(0), 0xFF0000u);
  QCOMPARE(plasma.palette(1023), 0xFF0000u);
  // Evenly blended: a twelfth of the way is the second colour, half way
  // between them is half of each.
  const int stretch = 1023;  // 12 stretches over entries 0..1023
  for (int k = 0; k <= 12; ++k) {
    const int i = k * stretch / 12;
    const std::uint32_t got = plasma.palette(i), want = colours[static_cast<std::size_t>(k)];
    for (int shift : {16, 8, 0})
      QVERIFY2(std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) <= 3, qPrintable(QString::number(i)));
  }
  const std::uint32_t half = plasma.palette(43);  // about half way from red to yellow
  QCOMPARE(half >> 16, 0xFFu);
  QVERIFY(std::abs(int((half >> 8) & 0xFF) - 128) <= 4);
}

void FrameTest::plasmaFrameFollowsTheFormula() {
  tx::PlasmaEffect plasma;
  // Move the phases on a little, so that u and v differ.
  for (int i = 0; i < 37; ++i) plasma.advance();
  const int u = plasma.u(), v = plasma.v();
  QCOMPARE(u, 74);
  QCOMPARE(v, 37);
  constexpr int w = 61, h = 23;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
  plasma.renderFrame(pixels.data(), w, h, w * 4);
  const tx::PlasmaEffect tables;  // the same tables, phases at 0
  const auto S = [&](int i) { return tables.sine(wrap(i)); };
  const auto C = [&](int i) { return tables.cosine(wrap(i)); };
  const auto P = [&](int i) { return tables.palette(wrap(i)); };
  for (int y = 0; y < h; ++y) {
    const int a = S(y + u), c = C(y + v);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t expected = 0xFF000000u | (P(c + S(x - a)) & 0xFF0000) |
                                     (P(S(a + c) - x - a) & 0x00FF00) | (P(c + S(x + a)) & 0x0000FF);
      QCOMPARE(pixels[static_cast<std::size_t>(y * w + x)], expected);
    }
  }
  // One frame moves u by 2 and v by 1.
  QCOMPARE(plasma.u(), 76);
  QCOMPARE(plasma.v(), 38);
}

void FrameTest::aboutWindowShape() {
  tx::AboutWindow about(QStringLiteral("Зефра РВК с расширителем"), QStringLiteral("2.0.0"));
  QCOMPARE(about.windowTitle(), QStringLiteral("About \"Nuvik\""));
  QCOMPARE(about.parentWidget(), nullptr);
  QCOMPARE(about.size(), QSize(580, 450));
  QVERIFY(about.windowFlags() & Qt::WindowMaximizeButtonHint);
  QCOMPARE(tx::AboutWindow::kFrameMs, 10);
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  QTRY_VERIFY(about.framesDrawn() >= 5);
  // The picture under the texts is the plasma of the last frame.
  QCOMPARE(about.frame().size(), about.size());
  const QImage shot = about.grab().toImage();
  QVERIFY(shot.pixelColor(5, 5) != shot.pixelColor(300, 5));
}

void FrameTest::aboutTextsAreStoredScrambled() {
  static constexpr auto scrambled = tx::scrambleText(u"Nuvik");
  QCOMPARE(int(scrambled.chars.size()), 5);
  QVERIFY(scrambled.chars[0] != u'N');
  QCOMPARE(tx::unscrambleText(scrambled), QStringLiteral("Nuvik"));
  const QStringList lines = tx::aboutLines();
  QVERIFY(lines.contains(QStringLiteral("Nuvik")));
  for (const QString& line : lines) QVERIFY(!line.isEmpty());
}

void FrameTest::messageBoxButtonsAndEscape() {
  suite::MessageBoxPrompt prompt;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  const auto answerWith = [&](const QString& caption) {
    QTimer::singleShot(0, [&, caption] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      if (caption.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
      }
      for (QAbstractButton* b : box->buttons())
        if (b->text() == caption) b->click();
    });
  };
  answerWith(QStringLiteral("Да"));
  QCOMPARE(prompt.show(suite::MessageType::Error, QStringLiteral("Адрес 0000\rПродолжить?"), suite::Yes | suite::No),
           suite::Yes);
  QCOMPARE(title, QStringLiteral("Ошибка"));
  QCOMPARE(icon, QMessageBox::Critical);
  QCOMPARE(text, QStringLiteral("Адрес 0000\nПродолжить?"));
  answerWith(QString());
  QCOMPARE(prompt.show(suite::MessageType::Error, QStringLiteral("?"), suite::Yes | suite::No), suite::No);
  answerWith(QStringLiteral("OK"));
  QCOMPARE(prompt.show(suite::MessageType::Warning, QStringLiteral("Зона с задержкой!"), suite::Ok), suite::Ok);
  QCOMPARE(title, QStringLiteral("Предупреждение"));
  QCOMPARE(icon, QMessageBox::Warning);
}

void FrameTest::keyPumpReadsOnlyWhatHasArrived() {
  QueuePort port;
  tx::VirtualClock clock;
  suite::RecordingPrompt prompt;
  tx::NullFeedback feedback;
  tx::ProgrammerLink link(port, clock, prompt, feedback, {}, {});
  QStringList keys;
  link.setKeyReceiver([&](const QString& key) { keys << key; });
  tx::KeyReadingPump pump(link, port);
  link.setKeyReadingListener([&](bool attached) { pump.setAttached(attached); });

  // Not attached: nothing is read even with bytes waiting.
  port.bytes = {0x01, 0x02};
  pump.poll();
  QCOMPARE(port.reads, 0);

  port.bytes = {0xC0, 0x00};  // the box's answer to the chip query of the reset
  link.StartKeyReading();
  QVERIFY(prompt.shown().empty());
  QVERIFY(pump.active());
  port.reads = 0;
  pump.poll();
  QCOMPARE(port.reads, 0);  // nothing there: no read that would wait

  port.bytes = {0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  pump.poll();
  QCOMPARE(port.reads, 8);
  QCOMPARE(keys, QStringList{QStringLiteral("7766554433221101")});

  link.detachKeyReading();
  QVERIFY(!pump.active());
  port.bytes = {0x01};
  pump.poll();
  QCOMPARE(port.reads, 8);
}

// A real program of the suite, started from a terminal: --help and --version
// need no display, and without one the program says so in one line.
void FrameTest::aProgramAnswersOnTheTerminalWithoutAWindow() {
  const auto run = [](const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TX_SAMPLE_PROGRAM), arguments);
    process.waitForFinished(20000);
    return std::tuple{process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                      QString::fromLocal8Bit(process.readAllStandardError())};
  };
  const auto [helpCode, help, helpErrors] = run({QStringLiteral("--help")});
  QCOMPARE(helpCode, 0);
  QVERIFY2(help.contains(QStringLiteral("--port")) && help.contains(QStringLiteral("--image")), qPrintable(help));
  QVERIFY2(help.contains(QStringLiteral("txrvkex --image ПЕРВЫЙ..ПОСЛЕДНИЙ -o ПАПКА/")), qPrintable(help));
  // The only way to the hidden "В файл" button is its key.
  QVERIFY2(help.contains(QStringLiteral("Ctrl+Alt+Insert       показать или скрыть кнопку «В файл»")), qPrintable(help));
  const auto [versionCode, version, versionErrors] = run({QStringLiteral("--simulate"), QStringLiteral("--version")});
  QCOMPARE(versionCode, 0);
  QVERIFY2(version.startsWith(QStringLiteral("txrvkex 2.0.0")), qPrintable(version));
  const auto [code, out, errors] = run({QStringLiteral("--simulate")});
  QVERIFY(code != 0);
  QVERIFY2(errors.startsWith(QStringLiteral("txrvkex: нет графического дисплея")), qPrintable(errors));
  QCOMPARE(errors.count(u'\n'), 1);
}

// With --simulate, every program with a window gets the simulator's panel;
// its key group is there only for programs whose row says they read keys.
void FrameTest::simulatorPanelOffersAKeyOnlyToProgramsThatReadKeys() {
  int withKeys = 0, withoutKeys = 0;
  for (const tx::TxProgramInfo& program : tx::txPrograms()) {
    QTemporaryDir dir;
    suite::RecordingPrompt prompt;
    std::unique_ptr<tx::TxFormFrame> form =
        tx::makeProgramForm(txtest::simulatedEnvironment(program, dir, &prompt, true));
    if (!form) continue;
    form->endProgramHook = [] {};
    QVERIFY2(form->FormCreate(), program.id);
    const auto* panel = form->findChild<tx::SimulatorPanel*>();
    QVERIFY2(panel && panel->isVisible(), program.id);
    int keyGroups = 0;
    for (const QGroupBox* group : panel->findChildren<QGroupBox*>())
      if (group->title() == QStringLiteral("Ключ iButton")) ++keyGroups;
    QVERIFY2(keyGroups == (program.keyList ? 1 : 0), program.id);
    QVERIFY2((panel->serialEdit() != nullptr) == program.keyList, program.id);
    ++(program.keyList ? withKeys : withoutKeys);
  }
  // Both kinds were seen.
  QVERIFY(withKeys > 0);
  QVERIFY(withoutKeys > 0);
}

// The form and the simulator's window on screens large and small, with and
// without room beside each other, and on a free area that does not begin
// at the screen's corner (a panel above it).
void FrameTest::windowsArePlacedOnTheFreeArea_data() {
  QTest::addColumn<QRect>("area");
  QTest::addColumn<QSize>("panel");
  QTest::addColumn<QSize>("formSize");
  QTest::addColumn<Where>("where");
  // The form wants 900 x 700 and needs at least 620 x 300.
  QTest::newRow("room for both") << QRect(0, 0, 1920, 1080) << QSize(250, 200) << QSize(900, 700) << Beside;
  QTest::newRow("panel below the whole form") << QRect(0, 0, 1024, 1024) << QSize(250, 200) << QSize(900, 700)
                                              << Below;
  QTest::newRow("form narrowed for the panel") << QRect(0, 0, 1024, 768) << QSize(250, 200) << QSize(762, 700)
                                               << Beside;
  QTest::newRow("too narrow for both") << QRect(0, 0, 640, 512) << QSize(250, 200) << QSize(640, 512) << Corner;
  QTest::newRow("panel taller than the area") << QRect(0, 0, 640, 512) << QSize(250, 600) << QSize(640, 512)
                                              << Corner;
  QTest::newRow("no panel, area below a top bar") << QRect(0, 30, 1024, 738) << QSize() << QSize(900, 700) << Corner;
  QTest::newRow("no panel, short area") << QRect(100, 40, 1180, 600) << QSize() << QSize(900, 600) << Corner;
}
void FrameTest::windowsArePlacedOnTheFreeArea() {
  QFETCH(QRect, area);
  QFETCH(QSize, panel);
  QFETCH(QSize, formSize);
  QFETCH(Where, where);
  const tx::WindowPlaces places = tx::placeWindows(area, QSize(900, 700), QSize(620, 300), panel);
  QCOMPARE(places.form.size(), formSize);
  QVERIFY(area.contains(places.form));
  if (!panel.isValid()) {
    QVERIFY(places.panel.isEmpty());
    return;
  }
  QVERIFY(area.contains(places.panel));
  QCOMPARE(places.panel.width(), panel.width());
  QCOMPARE(!places.form.intersects(places.panel), where != Corner);
  if (where == Beside) {
    QCOMPARE(places.panel.left(), places.form.right() + 1 + tx::kPanelGap);
    QCOMPARE(places.panel.top(), places.form.top());
  } else if (where == Below) {
    QCOMPARE(places.panel.top(), places.form.bottom() + 1 + tx::kPanelGap);
    QCOMPARE(places.panel.left(), places.form.left());
  } else {
    QCOMPARE(places.panel.right(), area.right());  // in the corner, where it hides the least
  }
}

// "Порт программатора": the saved port first and selected, every name shown
// whole; Enter takes the selected port, another row once selected.
void FrameTest::thePortChoiceOpensOnTheSavedPort() {
  const std::vector<tx::PortChoiceItem> items{
      {QStringLiteral("COM3 (/dev/ttyS2) — не найден"), 0, {}, true},
      {QStringLiteral("COM1 (/dev/ttyS0)"), 1, {}, false},
      {QStringLiteral("QinHeng Electronics USB Serial (/dev/ttyUSB0)"), 0,
       QStringLiteral("/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"), false}};
  tx::PortChoiceDialog dialog(items);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QListWidget* list = dialog.list();
  QCOMPARE(list->count(), 3);
  QCOMPARE(list->currentRow(), 0);
  QVERIFY(list->item(0)->font().italic());
  QVERIFY(!list->horizontalScrollBar()->isVisible());
  QVERIFY(!list->verticalScrollBar()->isVisible());
  QVERIFY(dialog.chosen().missing);

  QTest::keyClick(list, Qt::Key_Return);
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(dialog.chosen().text, items[0].text);

  dialog.show();
  list->setCurrentRow(2);
  QTest::keyClick(list, Qt::Key_Return);
  QCOMPARE(dialog.chosen().device, items[2].device);
}

// OK in "Порт программатора": the choice goes to the settings file through
// the settings task and the port is opened at once (none of these exists, so
// the open message names the port tried); OK on the missing saved port
// changes nothing.
void FrameTest::aChosenPortIsStoredAndOpenedAtOnce() {
  QTemporaryDir dir;
  suite::RecordingPrompt prompt;
  const tx::TxProgramInfo& program = *tx::findTxProgram("txrvkex");
  tx::TxFrameEnvironment env = txtest::simulatedEnvironment(program, dir, &prompt, false);
  env.link.simulate = false;
  std::unique_ptr<tx::TxFormFrame> form = tx::makeProgramForm(std::move(env));
  form->endProgramHook = [] {};
  QVERIFY(form->portChoiceLockedReason().isEmpty());
  const QString settings = dir.filePath(QLatin1String(program.settingsFile));

  form->applyPortChoice({QStringLiteral("/dev/no-such-adapter"), 0, QStringLiteral("/dev/no-such-adapter"), false});
  QCOMPARE(prompt.texts().value(0).section(u'\r', 0, 0), QStringLiteral("/dev/no-such-adapter Open error"));
  QCOMPARE(txtest::contents(settings), QByteArray("[Common]\r\nPortDevice=/dev/no-such-adapter\r\n"));
  QCOMPARE(form->common().portDevice, QStringLiteral("/dev/no-such-adapter"));

  prompt.clear();
  form->applyPortChoice({tx::PortChoiceItem{QStringLiteral("COM200 (/dev/ttyS199)"), 200, {}, false}});
  QCOMPARE(prompt.texts().value(0).section(u'\r', 0, 0), QStringLiteral("COM200 Open error"));
  QCOMPARE(txtest::contents(settings), QByteArray("[Common]\r\nComPort=200\r\n"));
  QCOMPARE(form->connection().portLabel(), QStringLiteral("COM200"));

  prompt.clear();
  form->applyPortChoice({QStringLiteral("COM3 (/dev/ttyS2) — не найден"), 0, {}, true});
  QVERIFY(prompt.shown().empty());
  QCOMPARE(txtest::contents(settings), QByteArray("[Common]\r\nComPort=200\r\n"));
  QCOMPARE(form->connection().portLabel(), QStringLiteral("COM200"));
}

// The window started while another program holds its settings file: one
// warning box at start, titled and marked as the other warnings, naming the
// holder; the program then comes up ready as usual.
void FrameTest::aSecondCopyIsWarnedOnceInAMessageBox() {
  QVERIFY(useOwnRuntimeFolder());
  QTemporaryDir dir;
  const tx::TxProgramInfo& program = *tx::findTxProgram("txrvkex");
  const QString settings = dir.filePath(QLatin1String(program.settingsFile));
  const suite::EditorLock other = suite::EditorLock::take(settings, QStringLiteral("txrvkex"));
  QVERIFY(other.held());
  tx::TxFrameEnvironment env = txtest::simulatedEnvironment(program, dir, nullptr, false);
  tx::takeSettingsLock(env.settings, QLatin1String(program.id));
  QCOMPARE(env.settings.otherWriter,
           QStringLiteral("txrvkex (процесс %1)").arg(QCoreApplication::applicationPid()));
  std::unique_ptr<tx::TxFormFrame> form = tx::makeProgramForm(env);
  form->endProgramHook = [] {};

  struct Seen {
    QString title, text;
    QMessageBox::Icon icon;
    QStringList buttons;
  };
  std::vector<Seen> boxes;
  QTimer answer;
  answer.setInterval(1);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    QStringList buttons;
    for (const QAbstractButton* button : box->buttons()) buttons << button->text();
    boxes.push_back({box->windowTitle(), box->text(), box->icon(), buttons});
    box->buttons().front()->click();
  });
  answer.start();
  QVERIFY(form->FormCreate());
  answer.stop();
  QCOMPARE(boxes.size(), std::size_t{1});
  QCOMPARE(boxes[0].title, QStringLiteral("Предупреждение"));
  QCOMPARE(boxes[0].icon, QMessageBox::Warning);
  QCOMPARE(boxes[0].buttons, QStringList{QStringLiteral("OK")});
  QCOMPARE(boxes[0].text, tx::settingsReadOnlyMessage(env.settings));
  QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Программа txrvkex (процесс %1) уже работает с файлом "
                                                   "настроек RVK_Ex.dat. Настройки этой копии не будут сохраняться")
                                        .arg(QCoreApplication::applicationPid())),
           qPrintable(boxes[0].text));
  QVERIFY(form->ready());
  QVERIFY(!QFile::exists(settings));
}

// "Порт программатора…" in a copy that only reads its settings file: the port
// is opened at once as in the first copy, the file is left as it is, and the
// user is told the choice holds for this run only.
void FrameTest::aSecondCopyKeepsAChosenPortForThisRunOnly() {
  QVERIFY(useOwnRuntimeFolder());
  QTemporaryDir dir;
  suite::RecordingPrompt prompt;
  const tx::TxProgramInfo& program = *tx::findTxProgram("txrvkex");
  const QString settings = dir.filePath(QLatin1String(program.settingsFile));
  const QByteArray saved("[Common]\r\nComPort=1\r\n");
  {
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(saved) == saved.size());
  }
  const suite::EditorLock other = suite::EditorLock::take(settings, QStringLiteral("txrvkex"));
  QVERIFY(other.held());
  tx::TxFrameEnvironment env = txtest::simulatedEnvironment(program, dir, &prompt, false);
  env.link.simulate = false;
  tx::takeSettingsLock(env.settings, QLatin1String(program.id));
  QVERIFY(env.settings.readOnly());
  std::unique_ptr<tx::TxFormFrame> form = tx::makeProgramForm(std::move(env));
  form->endProgramHook = [] {};

  form->applyPortChoice({tx::PortChoiceItem{QStringLiteral("COM200 (/dev/ttyS199)"), 200, {}, false}});
  QCOMPARE(prompt.texts().value(0),
           QStringLiteral("Порт выбран только для этой копии программы и в файле настроек не сохранён: "
                          "файл RVK_Ex.dat пишет программа txrvkex (процесс %1).")
               .arg(QCoreApplication::applicationPid()));
  QCOMPARE(prompt.shown().front().type, suite::MessageType::Information);
  QCOMPARE(prompt.texts().value(1).section(u'\r', 0, 0), QStringLiteral("COM200 Open error"));
  QCOMPARE(txtest::contents(settings), saved);
  QCOMPARE(form->common().comPort, 200);
  QCOMPARE(form->connection().portLabel(), QStringLiteral("COM200"));
}

QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
