// The real panel autotest program given with --program ID --executable
// PATH, copied into a folder with its settings file and template:
// `PROGRAM --image OBJECT -o FILE.tsk` end to end without a display (the
// block written out by hand; each refusal names its field, exits 1 and
// writes nothing), and `PROGRAM --simulate` coming up with its ready caption.
#include "ProgramProcess.h"

#include "TemplateFile.h"
#include "TxProgramTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using txtest::contents;
using txtest::put;

// Set by main's predicate from the --program ID before any test runs.
const tx::TxProgramInfo* gProgram = nullptr;
QString gExecutable;

QString name(const char* text) { return QLatin1String(text); }

// Object 1234: panels 2 and 31 served, 6 h 15 min, SMS.
const QByteArray kSettings =
    "[Common]\r\nComPort=1\r\n[Tx1234]\r\nObj2=2000\r\nObj31=31999\r\nTimeTestHour=6\r\nTimeTestMin=15\r\nSMS=1\r\n";

}  // namespace

class AutotestProgramImageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void buildsTheSavedObjectWithoutADisplay();
  void refusalsNameTheirFieldAndWriteNothing_data();
  void refusalsNameTheirFieldAndWriteNothing();
  void theWindowComesUpOnTheSimulatorWithItsReadyCaption();

 private:
  using Run = txtest::ProgramRun;
  // Each run uses the test's folder as the working folder, with no display.
  Run run(const QStringList& arguments) { return txtest::runWithoutDisplay(executable(), dir->path(), arguments); }
  QString settingsPath() const { return dir->filePath(name(gProgram->settingsFile)); }
  QString templatePath() const { return dir->filePath(name(gProgram->templateFile)); }
  // The copied program is named by its ID inside the temporary folder.
  QString executable() const { return dir->filePath(name(gProgram->id)); }

  // A fresh folder is made for every test function. Replacing the pointer destroys the previous
  // folder.
  std::unique_ptr<QTemporaryDir> dir;
};

// QtTest calls init before each test function and each data row, so every run starts from an
// unchanged settings file and template.
void AutotestProgramImageTest::init() {
  dir = std::make_unique<QTemporaryDir>();
  QVERIFY(txtest::copyProgram(gExecutable, executable()));
  QVERIFY(put(templatePath(), tx::placeholderTemplate(name(gProgram->templateFile))));
  // kSettings is written unchanged, so the only-read checks below compare against it byte for
  // byte.
  QVERIFY(put(settingsPath(), kSettings));
}

void AutotestProgramImageTest::buildsTheSavedObjectWithoutADisplay() {
  const Run r = run({"--image", "1234", "--start-code", "2", "-o", "out.tsk"});
  QCOMPARE(r.exitCode, 0);
  QCOMPARE(r.errors, QString());
  QCOMPARE(r.output, QStringLiteral("Объект 1234, код запуска 2: образ записан в out.tsk\n"));
  const QByteArray image = contents(dir->filePath(QStringLiteral("out.tsk")));
  // The size is the 1765 template bytes kept in front plus a 68-byte block: 6 header bytes and 31
  // panels of 2 bytes each.
  QCOMPARE(image.size(), 1833);
  const int P = 1765;
  // Everything before offset P must still match the template.
  QCOMPARE(image.left(P), contents(templatePath()).left(P));
  // 6 h, 15 min, SMS, start code 2, own number 1234 = 0x04D2.
  QCOMPARE(image.mid(P, 6), QByteArray::fromHex("060F405004D2"));
  for (int k = 1; k <= 31; ++k) {
    // Each panel number is stored high byte first. Panel k starts at P+4+2k, so panel 1 is at P+6
    // and P+7, right after the 6 header bytes, and panel 31 ends at P+67.
    const int number = (std::uint8_t(image[P + 4 + 2 * k]) << 8) | std::uint8_t(image[P + 5 + 2 * k]);
    // Only panels 2 and 31 are set in kSettings, so every other panel must read 0.
    QCOMPARE(number, k == 2 ? 2000 : k == 31 ? 31999 : 0);
  }
  QCOMPARE(contents(settingsPath()), kSettings);  // only read
}

void AutotestProgramImageTest::refusalsNameTheirFieldAndWriteNothing_data() {
  QTest::addColumn<QByteArray>("damage");  // a line put into [Tx1234], or a template damage
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("says");
  const QStringList image{"--image", "1234", "-o", "out.tsk"};
  // The message gives the allowed range of 1001 to 32000.
  QTest::newRow("panel number out of range") << QByteArray("Obj9=40000") << image << 1
                                             << QStringLiteral("ключа Obj9 в разделе [Tx1234] должен быть от 1001 до 32000");
  // The value "7e3" is refused as not an integer, not read as 7000.
  QTest::newRow("panel number not a number") << QByteArray("Obj31=7e3") << image << 1
                                             << QStringLiteral("\"7e3\" ключа Obj31 в разделе [Tx1234] не является целым числом");
  QTest::newRow("zero autotest period") << QByteArray("TimeTestHour=0\r\nTimeTestMin=0") << image << 1
                                        << QStringLiteral("Установите ненулевой период тестового сигнала");
  QTest::newRow("template of another version") << QByteArray("version") << image << 1
                                               << QStringLiteral("Несоответствие версий или не найден файл Orvino1.tsk");
  QTest::newRow("P one too high") << QByteArray("P+1") << image << 1
                                  << QStringLiteral("Несоответствие размера файла Orvino1.tsk");
  // The empty damage leaves both files as they are. The number is refused as a command-line
  // argument, which exits with 2 rather than 1.
  QTest::newRow("own object out of range") << QByteArray() << QStringList{"--image", "32001", "-o", "out.tsk"} << 2
                                           << QStringLiteral("Номер объекта после --image должен быть от 1001 до 32000");
}

void AutotestProgramImageTest::refusalsNameTheirFieldAndWriteNothing() {
  QFETCH(QByteArray, damage);
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, says);
  QByteArray tpl = contents(templatePath());
  // This damage bumps one template byte, and the row expects the version or missing-template
  // message.
  if (damage == "version") {
    tpl[9] = char(tpl[9] + 1);
    QVERIFY(put(templatePath(), tpl));
  } else if (damage == "P+1") {
    // This damage bumps a different template byte, and the row expects the file-size message.
    tpl[7] = char(tpl[7] + 1);
    QVERIFY(put(templatePath(), tpl));
  } else if (!damage.isEmpty()) {
    QByteArray settings = kSettings;
    // The damage line is inserted right after the section header, ahead of the keys already there.
    settings.replace("[Tx1234]\r\n", "[Tx1234]\r\n" + damage + "\r\n");
    QVERIFY(put(settingsPath(), settings));
  }
  // The settings are taken after any damage, so the check below shows the run itself wrote
  // nothing.
  const QByteArray settingsBefore = contents(settingsPath());
  const Run r = run(arguments);
  QCOMPARE(r.exitCode, exitCode);
  // Only the first line of standard error needs to hold the expected message.
  QVERIFY2(r.errors.split(u'\n').front().contains(says), qPrintable(r.errors));
  QCOMPARE(r.output, QString());
  QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("out.tsk"))));
  QCOMPARE(contents(settingsPath()), settingsBefore);
}

// The window on the built-in simulator, with the start-up report on: the
// program names its caption once the box has answered.
void AutotestProgramImageTest::theWindowComesUpOnTheSimulatorWithItsReadyCaption() {
  const QByteArray line = "ready caption shown: Zefra + Orvino after ";
  const QByteArray errors = txtest::simulatorErrorsUntil(executable(), dir->path(), line);
  QVERIFY2(errors.contains(line), errors.constData());
  // The ready caption must come without a no-response message along the way.
  QVERIFY(!errors.contains("Нет отклика"));
}

// --program ID --executable PATH
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return txtest::runForProgram(
      QCoreApplication::arguments(), gExecutable, "panel autotest",
      [](const QString& id) {
        gProgram = tx::findTxProgram(QStringView(id));
        // Only a known program with an autotest form is accepted for these tests.
        return gProgram && gProgram->autotestForm();
      },
      [](const QStringList& arguments) {
        AutotestProgramImageTest test;
        return QTest::qExec(&test, arguments);
      });
}

#include "AutotestProgramImageTest.moc"
