// The series of the window ("Серия" with its step), the same control in
// every form kind, run for each program of the table (--program ID by each
// program's tx.ID.series test, or for all of them): a series writes object
// after object and logs each write; the chip holds what --image builds for
// the object; a failed write keeps the number; the saved settings of the
// next object are never overwritten without the user's say; the series ends
// at the last object number; a log that cannot be written stops it; the log
// is asked for when the series is turned on and a folder is refused.
#include "ProgramForms.h"
#include "TxFormFrame.h"
#include "WindowHarness.h"

#include "ImageCommand.h"
#include "ImageFile.h"
#include "KeyReadingPump.h"
#include "LinkConfig.h"
#include "SimulatedChip.h"
#include "TxProgramModel.h"
#include "TxSeries.h"
#include "core/AtomicFile.h"
#include "core/Crc32.h"
#include "core/SeriesLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const tx::TxProgramInfo* gProgram = nullptr;

struct SeriesWindow : txtest::SimulatedWindow<tx::TxFormFrame> {
  SeriesWindow() : SimulatedWindow(*gProgram) {}
  QString logPath() const { return dir.filePath(QStringLiteral("log.csv")); }
  QSpinBox* spin(const char* name) const { return form->findChild<QSpinBox*>(QLatin1String(name)); }
  QSpinBox* object() const { return spin("SpinEdit5"); }

  // Started, with a key in the list where the program writes only with one.
  bool start() {
    if (!form->FormCreate()) return false;
    if (gProgram->keyList) {
      if (!box().touchKey(tx::sim::keyRom(0x01, {0x07, 0x22, 0x33, 0x44, 0x55, 0x66}), clock->seconds())) return false;
      form->keyPump().poll();
    }
    return true;
  }
  // "Серия" turned on with the log at logPath().
  void startSeries() {
    form->seriesLogDialogHook = [this](const QString&) { return std::optional<QString>(logPath()); };
    form->SeriesBox->setChecked(true);
  }
  void write() { QTest::mouseClick(form->BitBtn1, Qt::LeftButton); }
  // The log's lines after its heading, each split into its fields.
  QList<QStringList> logLines() const {
    QList<QStringList> lines;
    const QString text = QString::fromUtf8(txtest::contents(logPath()));
    const QStringList rows = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < rows.size(); ++i) lines << rows[i].split(u';');
    return lines;
  }
};

// The columns of a log line.
enum Column { Time, Program, Target, Parameter, Value, Chip, Crc, Outcome, Message, ColumnCount };

// The chip's first n bytes, as a file of n bytes holds them.
QByteArray chipStart(tx::sim::ProgrammerSimulator& box, qsizetype n) {
  const auto& cells = box.chip()->flash().cells();
  return QByteArray(reinterpret_cast<const char*>(cells.data()), n);
}

// The text of a settings file's section, heading included, up to the next section.
QByteArray sectionText(const QByteArray& file, const QByteArray& section) {
  const qsizetype at = file.indexOf("[" + section + "]\r\n");
  if (at < 0) return {};
  const qsizetype next = file.indexOf("\r\n[", at);
  return file.mid(at, next < 0 ? -1 : next + 2 - at);
}

}  // namespace

class SeriesWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void aFiveObjectSeriesWritesAndLogsWhatTheImageCommandBuilds();
  void aFailedWriteKeepsTheObjectAndIsLoggedAsAnError();
  void aWriteCutOffAfterTheChipWasFoundLogsTheChipAndTheImage();
  void theNextObjectsSavedSettingsComeBackOnlyWhenAsked_data();
  void theNextObjectsSavedSettingsComeBackOnlyWhenAsked();
  void theSeriesEndsAtTheLastObjectNumber();
  void aLogThatCannotBeWrittenStopsTheSeries();
  void turningTheSeriesOnAsksForTheLogAndAppendsToIt();
  void aLogPathThatIsNoFileIsRefused_data();
  void aLogPathThatIsNoFileIsRefused();
};

void SeriesWindowTest::initTestCase() {
  QVERIFY(gProgram);
  qInfo("program %s", gProgram->id);
  txtest::quietOffscreenWarnings();
}

// Five writes from object 1001 with step 1: each ends "Ok!" and moves the
// form to the next object with the other values kept, without a question;
// the chip holds each time what --image 1001..1005 writes for the object;
// the log has a line per object with the program, the object, the chip the
// box found, the image's CRC-32 and "записан".
void SeriesWindowTest::aFiveObjectSeriesWritesAndLogsWhatTheImageCommandBuilds() {
  SeriesWindow w;
  QVERIFY(w.start());
  QVERIFY(w.object() && w.form->SeriesBox && w.form->SeriesStep);
  QCOMPARE(w.form->SeriesBox->text(), QStringLiteral("Серия"));
  QCOMPARE(w.form->SeriesStep->value(), 1);
  w.object()->setValue(1001);
  w.spin("SpinEdit9")->setValue(5);
  w.startSeries();
  QVERIFY(w.form->seriesRunning());
  QCOMPARE(w.form->seriesLogPath(), w.logPath());

  QList<QByteArray> chips;
  for (int object = 1001; object <= 1005; ++object) {
    QCOMPARE(w.object()->value(), object);
    w.write();
    QVERIFY2(w.prompt.shown().empty(), qPrintable(w.prompt.texts().join(u'|')));
    QCOMPARE(w.form->Panel1->text(), QStringLiteral("Ok!"));
    chips << chipStart(w.box(), tx::TxImage::kSize);
    QCOMPARE(w.object()->value(), object + 1);
    QCOMPARE(w.form->model().objectNumber(), object + 1);
    QCOMPARE(w.spin("SpinEdit9")->value(), 5);  // the other values kept
  }
  QVERIFY(w.form->seriesRunning());

  const QDir images(w.dir.filePath(QStringLiteral("images")));
  QVERIFY(QDir().mkpath(images.path()));
  const tx::ImageCommandPlaces places{w.settingsPath(), {}, w.dir.path(), w.dir.path()};
  QString out, err;
  QTextStream output(&out), errors(&err);
  const tx::ImageCommandOptions options = tx::parseImageCommand(
      {QLatin1String(gProgram->id), "--image", "1001..1005", "-o", images.path() + u'/', "--simulate"});
  QCOMPARE(tx::runImageCommand(*gProgram, options, places, output, errors), int(tx::ImageWritten));
  QVERIFY2(err.isEmpty(), qPrintable(err));

  const QList<QStringList> lines = w.logLines();
  QCOMPARE(lines.size(), 5);
  for (int i = 0; i < 5; ++i) {
    const int object = 1001 + i;
    const QByteArray file =
        txtest::contents(tx::defaultImageFileName(images.path(), gProgram->imageFilePrefix, object));
    QVERIFY2(file.size() >= gProgram->templateSize, qPrintable(QString::number(object)));
    // The chip: the file's bytes, then the padding.
    QCOMPARE(chips[i].left(file.size()), file);
    QVERIFY(chips[i].mid(file.size()).count(char(0xFF)) == tx::TxImage::kSize - file.size());
    const QStringList& line = lines[i];
    QCOMPARE(line.size(), int(ColumnCount));
    QVERIFY(QDateTime::fromString(line[Time], QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    QCOMPARE(line[Program], QLatin1String(gProgram->id));
    QCOMPARE(line[Target], QString::number(object));
    QCOMPARE(line[Parameter], QStringLiteral("Объект"));
    QCOMPARE(line[Value], QString::number(object));
    QCOMPARE(line[Chip], tx::chipName(gProgram->chip));
    QCOMPARE(line[Crc], suite::crc32Text(suite::crc32(file)));
    QCOMPARE(line[Outcome], QStringLiteral("записан"));
    QCOMPARE(line[Message], QString());
  }
}

// A box that does not answer: the write fails with its message, the number
// stays, the line says "ошибка" with that message and no chip; the next
// write, with the box back, writes the same object and goes on.
void SeriesWindowTest::aFailedWriteKeepsTheObjectAndIsLoggedAsAnError() {
  SeriesWindow w;
  QVERIFY(w.start());
  w.object()->setValue(2000);
  w.startSeries();
  w.box().faults().silent = true;
  w.write();
  QCOMPARE(w.form->Panel1->text(), QStringLiteral("Ошибка!!!"));
  QVERIFY(!w.prompt.shown().empty());
  const QString shown = w.prompt.shown().front().text;
  QCOMPARE(w.object()->value(), 2000);
  QCOMPARE(w.form->model().objectNumber(), 2000);
  QVERIFY(w.form->seriesRunning());
  QList<QStringList> lines = w.logLines();
  QCOMPARE(lines.size(), 1);
  QCOMPARE(lines[0][Value], QStringLiteral("2000"));
  QCOMPARE(lines[0][Outcome], QStringLiteral("ошибка"));
  QCOMPARE(lines[0][Message], shown);
  QCOMPARE(lines[0][Chip], QString());

  w.box().faults().silent = false;
  w.prompt.clear();
  // Key reading, stopped by the silent box, comes back on its own retry.
  if (gProgram->keyList) w.form->retryKeyReading();
  w.write();
  QCOMPARE(w.form->Panel1->text(), QStringLiteral("Ok!"));
  QCOMPARE(w.object()->value(), 2001);
  lines = w.logLines();
  QCOMPARE(lines.size(), 2);
  QCOMPARE(lines[1][Value], QStringLiteral("2000"));
  QCOMPARE(lines[1][Outcome], QStringLiteral("записан"));
}

// The cable pulled once the write has begun: the box had found the chip,
// so the line names it and the CRC-32 of the image that was being written;
// the result is "ошибка" with the message shown, and the number stays.
void SeriesWindowTest::aWriteCutOffAfterTheChipWasFoundLogsTheChipAndTheImage() {
  SeriesWindow w;
  QVERIFY(w.start());
  w.object()->setValue(2100);
  w.startSeries();
  w.box().faults().pullCableAfterBytes = w.box().bytesReceived() + 400;
  w.write();
  QCOMPARE(w.form->Panel1->text(), QStringLiteral("Ошибка!!!"));
  QVERIFY(w.box().cablePulled());
  QVERIFY(!w.prompt.shown().empty());
  QCOMPARE(w.object()->value(), 2100);
  const QList<QStringList> lines = w.logLines();
  QCOMPARE(lines.size(), 1);
  QCOMPARE(lines[0][Value], QStringLiteral("2100"));
  QCOMPARE(lines[0][Chip], tx::chipName(gProgram->chip));
  QCOMPARE(lines[0][Outcome], QStringLiteral("ошибка"));
  QCOMPARE(lines[0][Message], w.prompt.shown().front().text);
  // The image of the object as the settings the write saved give it.
  const QString image = w.dir.filePath(QStringLiteral("2100.tsk"));
  const tx::ImageCommandPlaces places{w.settingsPath(), {}, w.dir.path(), w.dir.path()};
  QString out, err;
  QTextStream output(&out), errors(&err);
  QCOMPARE(tx::runImageCommand(*gProgram,
                               tx::parseImageCommand({QLatin1String(gProgram->id), "--image", "2100", "-o", image,
                                                      "--simulate"}),
                               places, output, errors),
           int(tx::ImageWritten));
  QCOMPARE(lines[0][Crc], suite::crc32Text(suite::crc32(txtest::contents(image))));
}

// Object 1002 saved with 7 autotest hours; a series writes 1001 with 3
// hours and comes to 1002: the question is asked; "Да" shows the saved 7,
// "Нет" keeps the form's 3. Either way the saved section is as it was until
// the next write.
void SeriesWindowTest::theNextObjectsSavedSettingsComeBackOnlyWhenAsked_data() {
  QTest::addColumn<bool>("restore");
  QTest::newRow("Да: the saved values") << true;
  QTest::newRow("Нет: the form's values") << false;
}

void SeriesWindowTest::theNextObjectsSavedSettingsComeBackOnlyWhenAsked() {
  QFETCH(bool, restore);
  SeriesWindow w;
  QVERIFY(w.start());
  w.object()->setValue(1002);
  w.spin("SpinEdit9")->setValue(7);
  w.write();  // outside a series: saves [Tx1002]
  QCOMPARE(w.form->Panel1->text(), QStringLiteral("Ok!"));
  const QByteArray saved = sectionText(txtest::contents(w.settingsPath()), "Tx1002");
  QVERIFY(!saved.isEmpty());

  w.object()->setValue(1001);
  w.spin("SpinEdit9")->setValue(3);
  w.startSeries();
  w.prompt.clear();
  w.prompt.queueAnswer(restore ? suite::Yes : suite::No);
  w.write();
  QCOMPARE(w.form->Panel1->text(), QStringLiteral("Ok!"));
  QCOMPARE(w.prompt.texts(), QStringList{tx::savedObjectQuestion(1002)});
  const suite::RecordingPrompt::Shown& question = w.prompt.shown().front();
  QCOMPARE(question.type, suite::MessageType::Confirmation);
  QCOMPARE(suite::defaultButtonOf(question.buttons), suite::Yes);
  QCOMPARE(w.object()->value(), 1002);
  QCOMPARE(w.spin("SpinEdit9")->value(), restore ? 7 : 3);
  QCOMPARE(sectionText(txtest::contents(w.settingsPath()), "Tx1002"), saved);
}

// From 31999 with step 2 the next object would be 32001: the write is
// logged, then the series stops with the message and the number stays.
// With step 1 it reaches 32000 first.
void SeriesWindowTest::theSeriesEndsAtTheLastObjectNumber() {
  SeriesWindow w;
  QVERIFY(w.start());
  w.object()->setValue(31999);
  w.startSeries();
  w.write();
  QCOMPARE(w.object()->value(), 32000);
  QVERIFY(w.form->seriesRunning());
  w.form->SeriesStep->setValue(2);
  w.write();
  QCOMPARE(w.form->Panel1->text(), QStringLiteral("Ok!"));
  QCOMPARE(w.prompt.texts(), QStringList{tx::seriesRangeEndMessage(32000, 2)});
  QVERIFY(w.prompt.texts().front().contains(QStringLiteral("32002")));
  QCOMPARE(w.object()->value(), 32000);
  QVERIFY(!w.form->seriesRunning());
  QVERIFY(!w.form->SeriesBox->isChecked());
  const QList<QStringList> lines = w.logLines();
  QCOMPARE(lines.size(), 2);
  QCOMPARE(lines[1][Value], QStringLiteral("32000"));
  QCOMPARE(lines[1][Outcome], QStringLiteral("записан"));
}

// The disk refuses the log's line: the series stops with the reason before
// the next device, the number stays, and the next write is no series write.
void SeriesWindowTest::aLogThatCannotBeWrittenStopsTheSeries() {
  SeriesWindow w;
  QVERIFY(w.start());
  w.object()->setValue(1500);
  w.startSeries();
  const QByteArray before = txtest::contents(w.logPath());
  // The disk is full for the log's lines only; the settings file is saved.
  suite::setWriteCallForTesting([](int fd, const void* data, size_t size) -> ssize_t {
    if (QByteArray::fromRawData(static_cast<const char*>(data), qsizetype(size)).contains(";Объект;")) {
      errno = ENOSPC;
      return -1;
    }
    return ::write(fd, data, size);
  });
  w.write();
  suite::setWriteCallForTesting(nullptr);
  QCOMPARE(w.form->Panel1->text(), QStringLiteral("Ok!"));
  QCOMPARE(w.prompt.shown().size(), std::size_t(1));
  const QString message = w.prompt.texts().front();
  QVERIFY2(message.startsWith(QStringLiteral("Серия остановлена: ")), qPrintable(message));
  QVERIFY2(message.contains(suite::fileErrorReason(ENOSPC)), qPrintable(message));
  QVERIFY(!w.form->seriesRunning());
  QVERIFY(!w.form->SeriesBox->isChecked());
  QCOMPARE(w.object()->value(), 1500);
  QCOMPARE(txtest::contents(w.logPath()), before);

  w.prompt.clear();
  w.write();
  QCOMPARE(w.form->Panel1->text(), QStringLiteral("Ok!"));
  QCOMPARE(w.object()->value(), 1500);
  QCOMPARE(txtest::contents(w.logPath()), before);
}

// Turning the series on asks for the log with <program>-серия.csv in the
// documents folder suggested; cancelled, the series stays off. A log that
// exists keeps its lines and gets the new ones after them; turned off, the
// next write is logged nowhere.
void SeriesWindowTest::turningTheSeriesOnAsksForTheLogAndAppendsToIt() {
  SeriesWindow w;
  QVERIFY(w.start());
  QString suggested;
  w.form->seriesLogDialogHook = [&](const QString& s) {
    suggested = s;
    return std::optional<QString>();
  };
  w.form->SeriesBox->setChecked(true);
  QVERIFY(!w.form->SeriesBox->isChecked());
  QVERIFY(!w.form->seriesRunning());
  QVERIFY(w.prompt.shown().empty());
  QCOMPARE(QFileInfo(suggested).fileName(), QLatin1String(gProgram->id) + QStringLiteral("-серия.csv"));
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QCOMPARE(QFileInfo(suggested).absolutePath(), documents.isEmpty() ? QDir::homePath() : documents);

  w.object()->setValue(3000);
  w.startSeries();
  w.write();
  w.form->SeriesBox->setChecked(false);
  QVERIFY(!w.form->seriesRunning());
  QVERIFY(w.form->SeriesLogLabel->text().isEmpty());
  const QByteArray first = txtest::contents(w.logPath());
  QCOMPARE(w.logLines().size(), 1);
  w.write();  // no series: no line, no step
  QCOMPARE(w.object()->value(), 3001);
  QCOMPARE(txtest::contents(w.logPath()), first);

  w.startSeries();
  QVERIFY(w.form->SeriesLogLabel->text().contains(QStringLiteral("log.csv")));
  w.write();
  const QByteArray both = txtest::contents(w.logPath());
  QVERIFY(both.startsWith(first));
  const QList<QStringList> lines = w.logLines();
  QCOMPARE(lines.size(), 2);
  QCOMPARE(lines[0][Value], QStringLiteral("3000"));
  QCOMPARE(lines[1][Value], QStringLiteral("3001"));
  QCOMPARE(w.object()->value(), 3002);
}

// A folder or a device node for the log: refused with the reason, the
// series off, nothing written to the chip by the next "Запись" as a series
// write.
void SeriesWindowTest::aLogPathThatIsNoFileIsRefused_data() {
  QTest::addColumn<QString>("path");
  QTest::newRow("folder") << QString();  // the test's own folder
  QTest::newRow("device node") << QStringLiteral("/dev/null");
  QTest::newRow("FIFO") << QStringLiteral("fifo");  // made in the test's folder
}

void SeriesWindowTest::aLogPathThatIsNoFileIsRefused() {
  QFETCH(QString, path);
  SeriesWindow w;
  QVERIFY(w.start());
  QString chosen = path.isEmpty() ? w.dir.path() : path;
  if (path == QLatin1String("fifo")) {
    chosen = w.dir.filePath(path);
    QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
  }
  w.form->seriesLogDialogHook = [&](const QString&) { return std::optional<QString>(chosen); };
  w.form->SeriesBox->setChecked(true);
  QVERIFY(!w.form->SeriesBox->isChecked());
  QVERIFY(!w.form->seriesRunning());
  QCOMPARE(w.prompt.shown().size(), std::size_t(1));
  QCOMPARE(w.prompt.shown().front().type, suite::MessageType::Error);
  QVERIFY2(w.prompt.texts().front().startsWith(QStringLiteral("Серия не начата: ")),
           qPrintable(w.prompt.texts().front()));
  QVERIFY2(w.prompt.texts().front().contains(suite::notRegularFileReason()), qPrintable(w.prompt.texts().front()));
}

// --program ID runs the tests for that program; without it, for every
// program of the table.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return txtest::runForEachProgram(
      QApplication::arguments(), "transmitter", [](const tx::TxProgramInfo&) { return true; },
      [](const tx::TxProgramInfo& program, const QStringList& arguments) {
        gProgram = &program;
        SeriesWindowTest test;
        return QTest::qExec(&test, arguments);
      });
}

#include "SeriesWindowTest.moc"
