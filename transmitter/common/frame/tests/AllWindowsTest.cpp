// The windows of all twelve programs, form kind by form kind, on a screen
// of a given size and scale (--screen WxH [--scale F], an offscreen screen
// of that many device pixels): every number box keeps what is typed and
// refuses a number outside its range with the range message, and the
// program's window and the simulator's window lie on the screen's free
// area with "Запись" and "Выход" in sight.
#include "ProgramForms.h"
#include "SimulatorPanel.h"
#include "SpinRangeGuard.h"
#include "AboutWindow.h"
#include "FormPrinter.h"
#include "TxFormFrame.h"
#include "WindowHarness.h"
#include "core/PromptService.h"
#include "Clock.h"
#include "TxProgramModel.h"
#include "TxProgramTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

namespace {

QSize gScreen(800, 600);  // device pixels
double gScale = 1.0;

// One program's window on the simulated box, with the simulator's own
// window when `withPanel`.
struct Window {
  Window(const tx::TxProgramInfo& program, bool withPanel) {
    form = tx::makeProgramForm(txtest::simulatedEnvironment(program, dir, &prompt, withPanel));
    if (form) form->endProgramHook = [] {};
  }
  QTemporaryDir dir;
  suite::RecordingPrompt prompt;
  std::unique_ptr<tx::TxFormFrame> form;
};

// The rectangle of a widget in its window's coordinates.
QRect inWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

QString show(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void addProgramRows() {
  QTest::addColumn<QString>("id");
  for (const tx::TxProgramInfo& program : tx::txPrograms())
    QTest::newRow(program.id) << QString::fromLatin1(program.id);
}

}  // namespace

class AllWindowsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void everyNumberBoxRefusesANumberAboveItsRange_data() { addProgramRows(); }
  void everyNumberBoxRefusesANumberAboveItsRange();
  void aRefusedNumberIsNeitherWrittenNorKept_data() { addProgramRows(); }
  void aRefusedNumberIsNeitherWrittenNorKept();
  void bothWindowsLieOnTheScreenWithTheButtonsInSight_data() { addProgramRows(); }
  void bothWindowsLieOnTheScreenWithTheButtonsInSight();
};

void AllWindowsTest::initTestCase() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  QVERIFY(screen);
  // The screen the command line asked for, in the window's own pixels.
  QCOMPARE(screen->availableGeometry().size(),
           QSize(qRound(gScreen.width() / gScale), qRound(gScreen.height() / gScale)));
}

// In every program and every number box of its form: a number one digit
// longer than the maximum stays as typed (a plain spin box would drop the
// last key and keep a number of the range), leaving the box names the
// range, and the box gets back the number it held and the focus.
void AllWindowsTest::everyNumberBoxRefusesANumberAboveItsRange() {
  QFETCH(QString, id);
  Window w(*tx::findTxProgram(id.toLatin1().constData()), false);
  QVERIFY(w.form);
  QVERIFY(w.form->FormCreate());
  w.form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
  int boxes = 0;
  for (QSpinBox* box : w.form->findChildren<QSpinBox*>()) {
    if (!box->isVisibleTo(w.form.get()) || !box->isEnabled()) continue;
    const QString name = box->objectName();
    const int before = box->value();
    box->setFocus();
    QTRY_VERIFY2(box->hasFocus(), qPrintable(name));
    box->selectAll();
    const QString typed = QString::number(box->maximum()) + u'0';
    QTest::keyClicks(box, typed);
    auto* line = box->findChild<QLineEdit*>();
    QVERIFY(line);
    QCOMPARE(line->text(), typed);

    w.form->BitBtn5->setFocus();  // leaving the box
    QCOMPARE(w.prompt.texts(), QStringList{tx::SpinRangeGuard::rangeMessage(*box)});
    QCOMPARE(box->value(), before);
    QCOMPARE(line->text(), box->text());
    QTRY_VERIFY2(box->hasFocus(), qPrintable(name));
    w.prompt.clear();
    ++boxes;
  }
  QVERIFY(boxes >= 4);
}

// "Объект" holding 40000: Enter refuses it as leaving does, and a click on
// "Запись" gives the range message and nothing else; nothing is saved or
// written, and the object number is still the one from before.
void AllWindowsTest::aRefusedNumberIsNeitherWrittenNorKept() {
  QFETCH(QString, id);
  Window w(*tx::findTxProgram(id.toLatin1().constData()), false);
  QVERIFY(w.form);
  QVERIFY(w.form->FormCreate());
  w.form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
  auto* object = w.form->findChild<QSpinBox*>(QStringLiteral("SpinEdit5"));
  QVERIFY(object);
  const QString message = tx::SpinRangeGuard::rangeMessage(*object);
  const int before = w.form->model().objectNumber();

  object->setFocus();
  QTRY_VERIFY(object->hasFocus());
  object->selectAll();
  QTest::keyClicks(object, QStringLiteral("40000"));
  QTest::keyClick(object, Qt::Key_Return);
  QCOMPARE(w.prompt.texts(), QStringList{message});
  QCOMPARE(object->value(), before);
  QCOMPARE(w.form->model().objectNumber(), before);
  QTRY_VERIFY(object->hasFocus());
  w.prompt.clear();

  object->selectAll();
  QTest::keyClicks(object, QStringLiteral("40000"));
  QTest::mouseClick(w.form->BitBtn1, Qt::LeftButton);
  QCOMPARE(w.prompt.texts(), QStringList{message});
  QCOMPARE(object->value(), before);
  QCOMPARE(w.form->model().objectNumber(), before);
  QCOMPARE(txtest::chipWrites(*w.form->connection().simulator(), w.form->program().writeMode == tx::WriteMode::Page),
           0);
  QVERIFY(!QFile::exists(w.dir.filePath(QLatin1String(w.form->program().settingsFile))) ||
          !txtest::contents(w.dir.filePath(QLatin1String(w.form->program().settingsFile))).contains("[Tx4000]"));
  QTRY_VERIFY(object->hasFocus());
}

// On the screen of the command line, the window and the simulator's window
// lie on the free area; the window cannot be made smaller than the area
// allows; the buttons of the bottom row and the status panel are whole and
// outside the scrolled part; the parameters that do not fit scroll; the
// simulator's title and the status text are not cut.
void AllWindowsTest::bothWindowsLieOnTheScreenWithTheButtonsInSight() {
  QFETCH(QString, id);
  Window w(*tx::findTxProgram(id.toLatin1().constData()), true);
  QVERIFY(w.form);
  QVERIFY(w.form->FormCreate());
  QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
  // "В файл" shown too (Ctrl+Alt+Insert): the bottom row at its widest.
  QTest::keyClick(w.form.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
  QVERIFY(w.form->BitBtn6->isVisible());
  QCoreApplication::processEvents();

  const QRect area = w.form->screen()->availableGeometry();
  const QRect form = w.form->frameGeometry();
  QVERIFY2(area.contains(form), qPrintable(show(form) + QStringLiteral(" on ") + show(area)));
  const QSize least = w.form->minimumSizeHint().expandedTo(w.form->minimumSize());
  QVERIFY2(least.width() + form.width() - w.form->width() <= area.width() &&
               least.height() + form.height() - w.form->height() <= area.height(),
           qPrintable(QStringLiteral("least %1x%2").arg(least.width()).arg(least.height())));

  auto* panel = w.form->findChild<tx::SimulatorPanel*>();
  QVERIFY(panel);
  QVERIFY(panel->isVisible());
  const QRect panelFrame = panel->frameGeometry();
  QVERIFY2(area.contains(panelFrame), qPrintable(show(panelFrame) + QStringLiteral(" on ") + show(area)));
  // Its title fits a title bar: the title in bold with room for the
  // window's icon and three buttons beside it.
  QFont bold = panel->font();
  bold.setBold(true);
  const int title = QFontMetrics(bold).horizontalAdvance(panel->windowTitle()) + 4 * panel->fontMetrics().height();
  QVERIFY2(panel->width() >= title, qPrintable(QStringLiteral("%1 < %2").arg(panel->width()).arg(title)));

  // The About window (F1), where the program has one.
  w.form->showAbout();
  if (QWidget* about = w.form->aboutWindow()) {
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QVERIFY2(area.contains(about->frameGeometry()), qPrintable(show(about->frameGeometry())));
    about->close();
  }

  const QRect inside = w.form->rect();
  auto* scroll = w.form->findChild<QScrollArea*>(QStringLiteral("ParameterScroll"));
  QVERIFY(scroll);
  QVERIFY(inside.contains(inWindow(scroll)));
  // The series row ("Серия" and its step) never scrolls either.
  QWidget* const bottomRow[] = {w.form->BitBtn1, w.form->BitBtn6, w.form->BitBtn4,  w.form->BitBtn5,
                                w.form->BitBtn2, w.form->Panel1,  w.form->Gauge1,   w.form->SeriesBox,
                                w.form->SeriesStep};
  for (QWidget* part : bottomRow) {
    QVERIFY2(part->isVisible(), qPrintable(part->objectName()));
    QVERIFY2(!scroll->isAncestorOf(part), qPrintable(part->objectName()));
    QVERIFY2(inside.contains(inWindow(part)), qPrintable(part->objectName() + u' ' + show(inWindow(part))));
    QVERIFY2(part->size().expandedTo(part->minimumSizeHint()) == part->size(),
             qPrintable(part->objectName() + u' ' + show(inWindow(part))));
  }
  // The status text is not cut: its panel is as high as its text needs.
  w.form->Panel1->setText(QStringLiteral("Ошибка!!!"));
  QVERIFY(w.form->Panel1->contentsRect().height() >= w.form->Panel1->fontMetrics().height());
  QVERIFY(w.form->Panel1->height() >= w.form->Panel1->sizeHint().height());

  // The parameters: all of them within the scrolled area, which scrolls
  // wherever they do not fit.
  QWidget* parameters = scroll->widget();
  const QSize need = parameters->minimumSizeHint();
  QVERIFY(parameters->width() >= need.width() && parameters->height() >= need.height());
  if (need.width() > scroll->viewport()->width()) QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
  if (need.height() > scroll->viewport()->height()) QVERIFY(scroll->verticalScrollBar()->maximum() > 0);

  // "Печать" prints the parameters whole, scrolled or not, and the rows below them.
  const QPixmap picture = tx::FormPrinter::windowPicture(w.form.get());
  const QSize printed = picture.deviceIndependentSize().toSize();
  const int below = w.form->height() - inWindow(scroll).bottom() - 1;
  QVERIFY2(printed.width() >= parameters->width() && printed.height() >= parameters->height() + below,
           qPrintable(QStringLiteral("%1x%2").arg(printed.width()).arg(printed.height())));
}

// --screen WxH [--scale F]: the screen the tests run on (device pixels and
// the scale factor); an offscreen screen of that size is set up before the
// application starts.
int main(int argc, char** argv) {
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc) {
      const QStringList wh = QString::fromLatin1(argv[++i]).split(u'x');
      if (wh.size() == 2) gScreen = QSize(wh[0].toInt(), wh[1].toInt());
    } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
      gScale = QString::fromLatin1(argv[++i]).toDouble();
    } else {
      rest.push_back(argv[i]);
    }
  }
  QTemporaryDir config;
  const QString file = config.filePath(QStringLiteral("screen.json"));
  {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    f.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                                            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(gScreen.width())
                .arg(gScreen.height())
                .toUtf8());
  }
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toLocal8Bit());
  qputenv("QT_SCALE_FACTOR", QByteArray::number(gScale));
  int restCount = static_cast<int>(rest.size());
  rest.push_back(nullptr);
  QApplication app(restCount, rest.data());
  txtest::quietOffscreenWarnings();
  AllWindowsTest test;
  return QTest::qExec(&test, restCount, rest.data());
}

#include "AllWindowsTest.moc"
