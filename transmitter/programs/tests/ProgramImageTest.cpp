// The real program given with --program ID --executable PATH, copied into
// a folder with its settings file and template: `PROGRAM --image OBJECT -o
// FILE.tsk` end to end without a display (the image must be byte for byte
// what the program's model builds from the values "Восст." loads into a
// fresh form; every refusal prints the program's own message and writes
// nothing, and a window holding the settings file does not stop it), and
// `PROGRAM --simulate` coming up with its ready caption, holding its
// settings file's lock until it ends.
#include "ProgramProcess.h"
#include "ZoneProgramFacts.h"

#include "KeyCode.h"
#include "TemplateFile.h"
#include "CommonSettings.h"
#include "KeyScramble.h"
#include "TSimpleIniFile.h"
#include "ZoneSettings.h"
#include "ProgrammerSimulator.h"
#include "TxProgramTable.h"
#include "ZoneFormProfile.h"
#include "core/EditorLock.h"
#include "ZoneProgramModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// These three are set before any test runs: gExecutable by runForProgram from --executable, and
// the other two by main's lookup lambda. Tests are only run once both lookups succeed and the
// program has a zone form, so the tests dereference them without checks.
const tx::TxProgramInfo* gProgram = nullptr;
const txtest::ZoneProgramFacts* gFacts = nullptr;
QString gExecutable;

// Turns the program table's Latin-1 names (id, settings and template file names) into QStrings for
// building paths.
QString name(const char* text) { return QLatin1String(text); }

using txtest::contents;
using txtest::put;

}  // namespace

// Each test works in its own temporary folder prepared by init, holding a copy of the program, a
// placeholder template and a settings file with two saved objects. It runs the program there as a
// child process and compares what it prints and writes.
class ProgramImageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void buildsTheSavedObjectWithoutADisplay();
  void refusalsGoToStandardErrorWithTheirExitCodes_data();
  void refusalsGoToStandardErrorWithTheirExitCodes();
  void badFilesAreRefusedWithTheProgramsOwnMessages_data();
  void badFilesAreRefusedWithTheProgramsOwnMessages();
  void theStartCodeComesFromTheCommandLineAndIsPrinted_data();
  void theStartCodeComesFromTheCommandLineAndIsPrinted();
  void theProgramsOwnFilesAreNeverTheOutput_data();
  void theProgramsOwnFilesAreNeverTheOutput();
  void theWindowComesUpOnTheSimulatorWithItsReadyCaption();
  void theImageIsBuiltWhileAWindowHoldsTheSettings();
  void theWindowHoldsItsSettingsFileUntilItEnds();

 private:
  using Run = txtest::ProgramRun;
  // The image the test's own model builds for object 1234 with startCode. The program's output is
  // compared against it.
  QByteArray expectedImage(int startCode) const;
  // Runs in the test folder, so relative outputs such as out.tsk land in dir. The display
  // variables are removed for the run.
  Run run(const QStringList& arguments) { return txtest::runWithoutDisplay(executable(), dir->path(), arguments); }
  QString settingsPath() const { return dir->filePath(name(gProgram->settingsFile)); }
  QString templatePath() const { return dir->filePath(name(gProgram->templateFile)); }
  // The copy made by init, named by the program's id and placed beside its settings file and
  // template.
  QString executable() const { return dir->filePath(name(gProgram->id)); }

  // Replaced in init before each test, which destroys the previous folder and its files.
  std::unique_ptr<QTemporaryDir> dir;
  // The values init saves as object 1234.
  tx::ZoneParameters saved;
};

// Qt Test calls this before every test function. Each test therefore starts from the same copied
// program, placeholder template and freshly written settings file.
void ProgramImageTest::init() {
  dir = std::make_unique<QTemporaryDir>();
  QVERIFY(txtest::copyProgram(gExecutable, executable()));
  QVERIFY(put(templatePath(), tx::placeholderTemplate(name(gProgram->templateFile))));

  const tx::ZoneFormProfile& profile = *gProgram->zoneForm();
  saved = tx::zoneFormDefaults(profile);
  saved.objectNumber = 1234;
  saved.startCode = 5;  // not a saved value: the image gets the form's 1
  saved.armDelay = 20;
  // Two keys of family 0x01 with different bytes. buildsTheSavedObjectWithoutADisplay expects a
  // key count of 2 in the image because of them.
  saved.keys = {tx::keyTextOfRom(tx::sim::keyRom(0x01, {1, 2, 3, 4, 5, 6})),
                tx::keyTextOfRom(tx::sim::keyRom(0x01, {6, 5, 4, 3, 2, 1}))};
  // Object 1002 keeps the form defaults, which carry no keys. The "no keys saved" and range
  // refusals rely on this.
  tx::ZoneParameters noKeys = tx::zoneFormDefaults(profile);
  noKeys.objectNumber = 1002;
  // Both objects are written in one settings task. The task must report ok, or the test fails
  // before running.
  QVERIFY(tx::runSettingsTask(settingsPath(), {}, [&](tx::TSimpleIniFile& ini) {
    tx::saveZoneSettings(ini, tx::zoneSettingFields(profile), saved);
    tx::saveZoneSettings(ini, tx::zoneSettingFields(profile), noKeys);
  }).ok());
}

// Byte for byte the image of the values "Восст." loads into a fresh form
// for object 1234, with the given start code.
QByteArray ProgramImageTest::expectedImage(int startCode) const {
  // Builds the image with the same model and steps as the program: common settings read with
  // nothing passed, number and start code set, then the object restored from the settings file
  // written by init.
  tx::ZoneProgramModel model(*gProgram);
  model.commonSettingsRead({});
  model.setObjectNumber(1234);
  model.setStartCode(startCode);
  model.restoreObject(tx::TSimpleIniFile(settingsPath()));
  const auto tpl = tx::checkTemplate(tx::placeholderTemplate(name(gProgram->templateFile)), gFacts->templateSize,
                                     gProgram->version);
  // An empty array when the placeholder template fails the check. The comparison with the
  // program's output then fails instead of dereferencing an empty result.
  if (!tpl) return {};
  const tx::ComposeResult expected = model.compose(*tpl);
  return QByteArray(reinterpret_cast<const char*>(expected.image.bytes().data()), expected.image.length());
}

void ProgramImageTest::buildsTheSavedObjectWithoutADisplay() {
  const Run r = run({QStringLiteral("--image"), QStringLiteral("1234"), QStringLiteral("-o"), QStringLiteral("out.tsk")});
  QCOMPARE(r.exitCode, 0);
  QCOMPARE(r.errors, QString());
  QFile out(dir->filePath(QStringLiteral("out.tsk")));
  QVERIFY(out.open(QIODevice::ReadOnly));
  const QByteArray bytes = out.readAll();
  QCOMPARE(bytes.size(), gFacts->templateSize + 2 * 7);
  QCOMPARE(bytes, expectedImage(1));
  // Where the block puts the delay and the key count: 16 zones have
  // two-byte masks, 7 zones one-byte masks.
  const int P = gFacts->parameterOffset;
  // Only a 16-zone program counts as wide. Any other zone count uses the offsets of the
  // one-byte-mask layout.
  const bool wide = gFacts->zones == 16;
  // init saved armDelay 20, so the byte must be 20 / 2 = 10.
  QCOMPARE(std::uint8_t(bytes[P + (wide ? 10 : 7)]), std::uint8_t(10));    // arming delay / 2
  // Only bit 0x02 is checked. The other bits of that byte are masked off.
  QCOMPARE(std::uint8_t(bytes[P + 3]) & 0x02, 0x02);                       // zone 1 delay flag
  // Object 1234 was saved with exactly two keys.
  QCOMPARE(std::uint8_t(bytes[P + (wide ? 397 : 298)]), std::uint8_t(2));  // two keys
}

// Exit code 1 marks a refusal of the data, and 2 a bad command line. For code 2 the test also
// expects the usage text.
void ProgramImageTest::refusalsGoToStandardErrorWithTheirExitCodes_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("message");
  QTest::newRow("no keys saved") << QStringList{"--image", "1002", "-o", "out.tsk"} << 1
                                 << QStringLiteral("Не введены ключи постановки-снятия");
  // %1: the settings file.
  QTest::newRow("unknown object") << QStringList{"--image", "5555", "-o", "out.tsk"} << 1
                                  << QStringLiteral("Объект 5555 не сохранён: в файле настроек %1 нет раздела [Tx5555]. "
                                                    "Образ из начальных значений формы строится с --defaults");
  // With --defaults the unsaved object is built from the form defaults. These hold no keys, so it
  // is refused for that reason instead.
  QTest::newRow("unknown object from the defaults: no keys")
      << QStringList{"--image", "5555", "-o", "out.tsk", "--defaults"} << 1
      << QStringLiteral("Не введены ключи постановки-снятия");
  // 77 is below the first valid object number 1001.
  QTest::newRow("object out of range") << QStringList{"--image", "77", "-o", "out.tsk"} << 2
                                       << QStringLiteral("Номер объекта после --image должен быть от 1001 до 32000");
  QTest::newRow("no output file") << QStringList{"--image", "1234"} << 2
                                  << QStringLiteral("Укажите файл образа: -o ФАЙЛ.tsk");
  // Ranges write into a folder, given here as "./".
  QTest::newRow("range past the last object") << QStringList{"--image", "31999..32001", "-o", "./"} << 2
                                              << QStringLiteral("Диапазон 31999..32001 выходит за объект 32000. "
                                                                "Номера объектов — от 1001 до 32000");
  QTest::newRow("range upside down") << QStringList{"--image", "1005..1001", "-o", "./"} << 2
                                     << QStringLiteral("В диапазоне 1005..1001 первый объект больше последнего");
  // 1002 is the first object of the range and fails on its keys. The whole range is then refused,
  // and no image of any object in it may be written.
  QTest::newRow("range with an unsaved object: no file")
      << QStringList{"--image", "1002..5555", "-o", "./"} << 1
      << QStringLiteral("Образы объектов 1002..5555 не записаны: объект 1002 — Не введены ключи постановки-снятия");
}

// Only the first line of standard error is compared. %1 in the message becomes the settings path
// with native separators.
void ProgramImageTest::refusalsGoToStandardErrorWithTheirExitCodes() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, message);
  const Run r = run(arguments);
  QCOMPARE(r.exitCode, exitCode);
  QCOMPARE(r.errors.split(u'\n').front(),
           message.contains(QLatin1String("%1")) ? message.arg(QDir::toNativeSeparators(settingsPath())) : message);
  if (exitCode == 2) QVERIFY(r.errors.contains(QLatin1String(gProgram->id) + QStringLiteral(" --image ОБЪЕКТ")));
  // A refused run leaves no file behind: neither the single image nor any range image named by the
  // program's prefix and digits.
  QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("out.tsk"))));
  // Nor an image of a range.
  QCOMPARE(QDir(dir->path()).entryList({QLatin1String(gProgram->imageFilePrefix) + QStringLiteral("[0-9]*.tsk")}),
           QStringList());
}

// A template of the wrong size or version, one whose P is off by one, a
// settings file with a junk number or a stored key that does not decode.
void ProgramImageTest::badFilesAreRefusedWithTheProgramsOwnMessages_data() {
  QTest::addColumn<QString>("damage");
  QTest::addColumn<QString>("message");  // %1: the program's template file
  const QString version = QStringLiteral("Несоответствие версий или не найден файл %1");
  QTest::newRow("template a byte short") << "short" << version;
  QTest::newRow("template a byte long") << "long" << version;
  QTest::newRow("template of another version") << "version" << version;
  QTest::newRow("template missing") << "missing" << version;
  QTest::newRow("P one too high") << "P+1" << QStringLiteral("Несоответствие размера файла %1");
  QTest::newRow("P one too low") << "P-1" << QStringLiteral("Несоответствие размера файла %1");
  QTest::newRow("a number that is not a number") << "junk" << QStringLiteral("Ошибка в файле настроек");
  QTest::newRow("a stored key that does not decode") << "key" << QStringLiteral("Ошибка в коде ключа");
}

// Damages one file, runs --image for 1234, and expects exit 1, the program's message on standard
// error and nothing on standard output. The settings file must be left byte for byte as it was
// before the run.
void ProgramImageTest::badFilesAreRefusedWithTheProgramsOwnMessages() {
  QFETCH(QString, damage);
  QFETCH(QString, message);
  QByteArray tpl = contents(templatePath());
  // P is read big-endian from template bytes 6 and 7. It is checked against the known offset
  // first, so P+1 and P-1 start from the right value; for example, p = 0x0123 is written back as
  // 0x01, 0x23.
  const int P = (std::uint8_t(tpl[6]) << 8) | std::uint8_t(tpl[7]);
  QCOMPARE(P, gFacts->parameterOffset);
  if (damage == "short") tpl.chop(1);
  if (damage == "long") tpl.append('\0');
  // The "version" row changes byte 9 by one.
  if (damage == "version") tpl[9] = char(tpl[9] + 1);
  if (damage.startsWith("P")) {
    const int p = damage == "P+1" ? P + 1 : P - 1;
    tpl[6] = char(p >> 8);
    tpl[7] = char(p & 0xFF);
  }
  // "missing" removes the template. Every other row writes it back, unchanged for "junk" and
  // "key".
  if (damage == "missing")
    QVERIFY(QFile::remove(templatePath()));
  else
    QVERIFY(put(templatePath(), tpl));
  // SoundTime of object 1234 becomes "12a". The program's message must quote that value.
  if (damage == "junk")
    QVERIFY(tx::runSettingsTask(settingsPath(), {}, [](tx::TSimpleIniFile& ini) {
      ini.WriteString(QStringLiteral("Tx1234"), QStringLiteral("SoundTime"), QStringLiteral("12a"));
    }).ok());
  if (damage == "key")
    QVERIFY(tx::runSettingsTask(settingsPath(), {}, [](tx::TSimpleIniFile& ini) {
      // A text that unscrambles to a key whose family code is not 01.
      ini.WriteString(QStringLiteral("Tx1234"), QStringLiteral("Key2"),
                      tx::scrambleKeyText(QStringLiteral("00112233445566FF")));
    }).ok());
  // Taken after the damage, so the later comparison shows the run itself did not write the
  // settings file.
  const QByteArray settingsBefore = contents(settingsPath());

  const Run r = run({"--image", "1234", "-o", "out.tsk"});
  QCOMPARE(r.exitCode, 1);
  // Here %1 is the bare template file name, not a path.
  if (message.contains(QStringLiteral("%1"))) message = message.arg(QLatin1String(gProgram->templateFile));
  // Only the start is fixed, so more detail may follow. On failure the whole error text is
  // printed.
  QVERIFY2(r.errors.startsWith(message), qPrintable(r.errors));
  if (damage == "junk") QVERIFY(r.errors.contains(QStringLiteral("\"12a\"")));
  QCOMPARE(r.output, QString());
  QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("out.tsk"))));
  QCOMPARE(contents(settingsPath()), settingsBefore);  // only read
}

void ProgramImageTest::theStartCodeComesFromTheCommandLineAndIsPrinted_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<int>("startCode");  // in the image and the printed line; 0: refused
  // Without --start-code the image gets start code 1, not the 5 saved in init.
  QTest::newRow("default") << QStringList{"--image", "1234", "-o", "out.tsk"} << 0 << 1;
  QTest::newRow("3") << QStringList{"--image", "1234", "-o", "out.tsk", "--start-code", "3"} << 0 << 3;
  // The option may come first and may be written with =.
  QTest::newRow("7, written with =") << QStringList{"--start-code=7", "--image", "1234", "-o", "out.tsk"} << 0 << 7;
  QTest::newRow("0") << QStringList{"--image", "1234", "-o", "out.tsk", "--start-code", "0"} << 2 << 0;
  QTest::newRow("8") << QStringList{"--image", "1234", "-o", "out.tsk", "--start-code", "8"} << 2 << 0;
  QTest::newRow("not a number") << QStringList{"--image", "1234", "-o", "out.tsk", "--start-code", "два"} << 2 << 0;
  QTest::newRow("missing") << QStringList{"--image", "1234", "-o", "out.tsk", "--start-code"} << 2 << 0;
}

void ProgramImageTest::theStartCodeComesFromTheCommandLineAndIsPrinted() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(int, startCode);
  const Run r = run(arguments);
  QCOMPARE(r.exitCode, exitCode);
  // Rows with start code 0 are the refused ones. They must name the valid range, show the option
  // in the usage and write no file.
  if (startCode == 0) {
    QCOMPARE(r.errors.split(u'\n').front(), QStringLiteral("Код запуска после --start-code должен быть от 1 до 7"));
    QVERIFY(r.errors.contains(QStringLiteral("[--start-code 1-7]")));
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("out.tsk"))));
    return;
  }
  QCOMPARE(r.errors, QString());
  QCOMPARE(r.output, QStringLiteral("Объект 1234, код запуска %1: образ записан в out.tsk\n").arg(startCode));
  QCOMPARE(contents(dir->filePath(QStringLiteral("out.tsk"))), expectedImage(startCode));
  // Proves the start code changes the image, so the comparison above cannot pass if the program
  // ignores the option.
  if (startCode != 1) QVERIFY(expectedImage(startCode) != expectedImage(1));
}

void ProgramImageTest::theProgramsOwnFilesAreNeverTheOutput_data() {
  QTest::addColumn<QString>("output");
  QTest::addColumn<QString>("refusal");
  const QString tpl = QStringLiteral("Образ не записывается поверх шаблона программы: ");
  const QString settings = QStringLiteral("Образ не записывается поверх файла настроек программы: ");
  QTest::newRow("template") << "TEMPLATE" << tpl;
  QTest::newRow("./template") << "./TEMPLATE" << tpl;
  // Goes through sub, which the test function creates before the run.
  QTest::newRow("template through a folder and ..") << "sub/../TEMPLATE" << tpl;
  // A symbolic link in sub that points back at the template.
  QTest::newRow("link to the template") << "sub/link.tsk" << tpl;
  QTest::newRow("settings") << "SETTINGS" << settings;
  QTest::newRow("./settings") << "./SETTINGS" << settings;
  QTest::newRow("settings by absolute path") << "ABSOLUTE/SETTINGS" << settings;
}

void ProgramImageTest::theProgramsOwnFilesAreNeverTheOutput() {
  QFETCH(QString, output);
  QFETCH(QString, refusal);
  // The placeholders become the test folder and the program's own file names. The "settings by
  // absolute path" row therefore names the real settings file by its full path.
  output.replace(QStringLiteral("ABSOLUTE"), dir->path());
  output.replace(QStringLiteral("TEMPLATE"), name(gProgram->templateFile));
  output.replace(QStringLiteral("SETTINGS"), name(gProgram->settingsFile));
  QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("sub")));
  // The link target is relative, so it resolves from sub to the template in the test folder.
  QVERIFY(QFile::link(QStringLiteral("../") + name(gProgram->templateFile), dir->filePath(QStringLiteral("sub/link.tsk"))));
  const QByteArray tpl = contents(templatePath());
  const QByteArray settings = contents(settingsPath());
  const Run r = run({QStringLiteral("--image"), QStringLiteral("1234"), QStringLiteral("-o"), output});
  QCOMPARE(r.exitCode, 1);
  // The expected message ends with the canonical path of the protected file. Every spelling in the
  // rows, including ./, .. and the link, must lead the program to that same path.
  const QString own = refusal.contains(QStringLiteral("шаблона")) ? templatePath() : settingsPath();
  // The whole of standard error is compared exactly, with one trailing newline.
  QCOMPARE(r.errors, refusal + QFileInfo(own).canonicalFilePath() + u'\n');
  QCOMPARE(r.output, QString());
  QCOMPARE(contents(templatePath()), tpl);
  QCOMPARE(contents(settingsPath()), settings);
}

// The window on the built-in simulator, with the start-up report on: the
// program names its caption once the box has answered.
void ProgramImageTest::theWindowComesUpOnTheSimulatorWithItsReadyCaption() {
  // The line the program prints once its caption is ready: the caption, converted from UTF-16 to
  // UTF-8, followed by " after ".
  const QByteArray line = QByteArray("ready caption shown: ") + QString::fromUtf16(gFacts->readyCaption).toUtf8() + " after ";
  const QByteArray errors = txtest::simulatorErrorsUntil(executable(), dir->path(), line);
  QVERIFY2(errors.contains(line), errors.constData());
  // The simulator must have answered. A no-response message fails the test even if the caption
  // line came.
  QVERIFY(!errors.contains("Нет отклика"));
}

// --image only reads the settings file: a window of the program holding it
// neither stops it nor changes what it builds, and the window keeps it.
void ProgramImageTest::theImageIsBuiltWhileAWindowHoldsTheSettings() {
  // The test takes the lock under the program's id, standing in for an open window.
  const suite::EditorLock window = suite::EditorLock::take(settingsPath(), name(gProgram->id));
  QVERIFY(window.held());
  const QByteArray settings = contents(settingsPath());
  const Run r = run({QStringLiteral("--image"), QStringLiteral("1234"), QStringLiteral("-o"), QStringLiteral("out.tsk")});
  QCOMPARE(r.exitCode, 0);
  QCOMPARE(r.errors, QString());
  QCOMPARE(contents(dir->filePath(QStringLiteral("out.tsk"))), expectedImage(1));
  QCOMPARE(contents(settingsPath()), settings);
  // The run neither released nor took over the lock the test holds.
  QVERIFY(window.held());
}

// The window takes its settings file's lock at start, named by the program's
// id and its process; killed, it leaves the file to the next start.
void ProgramImageTest::theWindowHoldsItsSettingsFileUntilItEnds() {
  // Started here instead of through simulatorErrorsUntil, because the window must keep running
  // while the lock is inspected.
  QProcess window;
  window.setWorkingDirectory(dir->path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("TX_STARTUP_TIMING"), QStringLiteral("1"));
  window.setProcessEnvironment(env);
  window.start(executable(), {QStringLiteral("--simulate")});
  QVERIFY(window.waitForStarted());
  QByteArray errors;
  QElapsedTimer started;  // a guard against a window that never gets ready, as in simulatorErrorsUntil
  started.start();
  // Stops on the ready line, on the window's exit, or after 20 s.
  while (!errors.contains("ready caption shown") && window.state() == QProcess::Running && started.elapsed() < 20000) {
    window.waitForReadyRead(200);
    errors += window.readAllStandardError();
  }
  QVERIFY2(errors.contains("ready caption shown"), errors.constData());

  // Taking the lock while the window runs must fail with HeldByOther. The holder is reported as
  // the program's id and the window's process id.
  const suite::EditorLock meanwhile = suite::EditorLock::take(settingsPath(), QStringLiteral("test"));
  QCOMPARE(meanwhile.state(), suite::EditorLock::State::HeldByOther);
  QCOMPARE(meanwhile.holderPid(), window.processId());
  QCOMPARE(meanwhile.holder(), QStringLiteral("%1 (процесс %2)").arg(name(gProgram->id)).arg(window.processId()));

  // A kill gives the program no chance to clean up. The next take must still get the lock, so a
  // dead holder does not keep the file.
  window.kill();
  QVERIFY(window.waitForFinished());
  QCOMPARE(suite::EditorLock::take(settingsPath(), QStringLiteral("test")).state(), suite::EditorLock::State::Held);
}

// --program ID --executable PATH
int main(int argc, char** argv) {
  // No widgets are made in this process; the programs run as child processes.
  QCoreApplication app(argc, argv);
  // The settings files' locks of the programs run here, away from the
  // user's own runtime folder.
  QTemporaryDir runtime;
  // Exit code 1 here, apart from runForProgram's 2 for a bad command line.
  if (!runtime.isValid()) return 1;
  // Children started with QProcessEnvironment::systemEnvironment inherit this, so their locks live
  // in the temporary folder.
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  return txtest::runForProgram(
      QCoreApplication::arguments(), gExecutable, "zone-input",
      [](const QString& id) {
        gProgram = tx::findTxProgram(QStringView(id));
        gFacts = txtest::findZoneProgramFacts(qPrintable(id));
        // A program without a zone form is refused as if it were not found.
        return gProgram && gProgram->zoneForm() && gFacts;
      },
      [](const QStringList& arguments) {
        // qExec gets the arguments left after --program and --executable are taken out.
        ProgramImageTest test;
        return QTest::qExec(&test, arguments);
      });
}

#include "ProgramImageTest.moc"
