// `txrvkex --image OBJECT -o FILE.tsk` end to end: the real program, copied
// into a folder with its settings file and template, run without a display.
#include "events/TxEventList.h"
#include "image/KeyCode.h"
#include "image/TemplateFile.h"
#include "image/ZoneImage.h"
#include "settings/TSimpleIniFile.h"
#include "settings/ZoneSettings.h"
#include "sim/ProgrammerSimulator.h"
#include "variants/TxProgramTable.h"
#include "zoneform/ZoneFormProfile.h"
#include "zoneform/ZoneRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each test runs the built executable as a separate process in a fresh temporary folder, so it
// checks the whole command-line path: exit code, standard error, standard output and the bytes of
// the written file.
class ImageCommandTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void buildsTheSavedObjectWithoutADisplay();
  void refusalsGoToStandardErrorWithTheirExitCodes_data();
  void refusalsGoToStandardErrorWithTheirExitCodes();
  void theStartCodeComesFromTheCommandLineAndIsPrinted_data();
  void theStartCodeComesFromTheCommandLineAndIsPrinted();
  void theProgramsOwnFilesAreNeverTheOutput_data();
  void theProgramsOwnFilesAreNeverTheOutput();

 private:
  // Result of one child run: exitCode is -1 when the process timed out or did not exit normally,
  // and on a timeout errors holds "did not finish".
  struct Run {
    int exitCode;
    QString errors;
    QString output;
  };
  // Returns an empty array when the file cannot be opened, so a comparison against a missing file
  // fails instead of stopping the test.
  static QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Rebuilds in this process the image the executable should write for object 1234 with the given
  // start code, for a byte-for-byte comparison.
  QByteArray expectedImage(int startCode) const;
  // Runs the copied executable with the given arguments in the temporary folder and returns its
  // exit code and both output streams, decoded as UTF-8.
  Run run(const QStringList& arguments);
  QString settingsPath() const { return dir->filePath(QStringLiteral("RVK_Ex.dat")); }

  // Recreated by init before every test function and data row, so each test sees only the files it
  // made itself.
  std::unique_ptr<QTemporaryDir> dir;
  tx::ZoneParameters saved;
};

void ImageCommandTest::init() {
  dir = std::make_unique<QTemporaryDir>();
  QVERIFY(QFile::copy(QStringLiteral(TXRVKEX_EXECUTABLE), dir->filePath(QStringLiteral("txrvkex"))));
  // Read and execute for the owner only, so the copied binary can be started.
  QFile::setPermissions(dir->filePath(QStringLiteral("txrvkex")), QFile::ReadOwner | QFile::ExeOwner);
  QFile tpl(dir->filePath(QStringLiteral("RVK_Ex.tsk")));
  QVERIFY(tpl.open(QIODevice::WriteOnly));
  tpl.write(tx::placeholderTemplate(QStringLiteral("RVK_Ex.tsk")));
  tpl.close();

  saved = tx::rvkExFormDefaults();
  saved.objectNumber = 1234;
  saved.startCode = 5;  // not a saved value: the image gets the form's 1
  saved.armDelay = 20;
  // Two different keys, so the key count in the written image is expected to read 2.
  saved.keys = {tx::keyTextOfRom(tx::sim::keyRom(0x01, {1, 2, 3, 4, 5, 6})),
                tx::keyTextOfRom(tx::sim::keyRom(0x01, {6, 5, 4, 3, 2, 1}))};
  // Object 1002 is saved with the form defaults and no keys; the refusal test expects it to be
  // rejected with the no-keys message.
  tx::ZoneParameters noKeys = tx::rvkExFormDefaults();
  noKeys.objectNumber = 1002;
  // Both objects are written into the same settings file in one settings task.
  tx::runSettingsTask(settingsPath(), {}, [&](tx::TSimpleIniFile& ini) {
    tx::saveZoneSettings(ini, tx::rvkExSettingFields(), saved);
    tx::saveZoneSettings(ini, tx::rvkExSettingFields(), noKeys);
  });
}

ImageCommandTest::Run ImageCommandTest::run(const QStringList& arguments) {
  QProcess process;
  // Relative output names such as out.tsk, and the program's own file names, resolve inside the
  // temporary folder.
  process.setWorkingDirectory(dir->path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // With these variables removed the child has no display and no platform choice, so a successful
  // run shows that --image needs no display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
  process.setProcessEnvironment(env);
  process.start(dir->filePath(QStringLiteral("txrvkex")), arguments);
  // After 20 seconds a hang is reported as a failed run rather than blocking the test.
  if (!process.waitForFinished(20000)) return {-1, QStringLiteral("did not finish"), {}};
  // A crash maps to -1, so it never equals an expected exit code of 0, 1 or 2.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
}

// Byte for byte the image of the values "Восст." loads into a fresh form
// for object 1234, with the given start code.
QByteArray ImageCommandTest::expectedImage(int startCode) const {
  // Starts from the form defaults and overlays what restoreZoneForm reads from the settings file;
  // the start code comes from the argument because the saved value is not what restore yields.
  tx::ZoneParameters restored = tx::rvkExFormDefaults();
  restored.objectNumber = 1234;
  restored.startCode = startCode;
  tx::restoreZoneForm(tx::TSimpleIniFile(settingsPath()), tx::rvkExFormProfile(), restored);
  // The template is checked against the length 2371 and the txrvkex version from the program
  // table; if the check fails the function returns an empty array and the caller's comparison
  // fails.
  const auto tpl = tx::checkTemplate(tx::placeholderTemplate(QStringLiteral("RVK_Ex.tsk")), 2371,
                                     tx::findTxProgram("txrvkex")->version);
  if (!tpl) return {};
  const tx::ComposeResult expected =
      tx::composeZoneImage(*tpl, *tx::rvkExFormProfile().variant, restored, tx::TxEventList::standard());
  return QByteArray(reinterpret_cast<const char*>(expected.image.bytes().data()), expected.image.length());
}

void ImageCommandTest::buildsTheSavedObjectWithoutADisplay() {
  const Run r = run({QStringLiteral("--image"), QStringLiteral("1234"), QStringLiteral("-o"), QStringLiteral("out.tsk")});
  QCOMPARE(r.exitCode, 0);
  QCOMPARE(r.errors, QString());
  QFile out(dir->filePath(QStringLiteral("out.tsk")));
  QVERIFY(out.open(QIODevice::ReadOnly));
  const QByteArray bytes = out.readAll();
  // Template length plus 2 * 7 bytes: 2371 + 14 = 2385.
  QCOMPARE(bytes.size(), 2371 + 2 * 7);

  // Byte for byte the image of the values "Восст." loads into a fresh form.
  tx::ZoneParameters restored = tx::rvkExFormDefaults();
  restored.objectNumber = 1234;
  tx::restoreZoneForm(tx::TSimpleIniFile(settingsPath()), tx::rvkExFormProfile(), restored);
  const auto tpl = tx::checkTemplate(tx::placeholderTemplate(QStringLiteral("RVK_Ex.tsk")), 2371,
                                     tx::findTxProgram("txrvkex")->version);
  QVERIFY(tpl);
  const tx::ComposeResult expected =
      tx::composeZoneImage(*tpl, *tx::rvkExFormProfile().variant, restored, tx::TxEventList::standard());
  QCOMPARE(bytes, QByteArray(reinterpret_cast<const char*>(expected.image.bytes().data()), expected.image.length()));
  // Spot checks on top of the full comparison, so a mismatch points at a field; for example the
  // saved arming delay of 20 must appear as 10.
  const int P = 1973;
  QCOMPARE(std::uint8_t(bytes[P + 10]), std::uint8_t(10));  // arming delay / 2
  QCOMPARE(std::uint8_t(bytes[P + 3]) & 0x02, 0x02);        // zone 1 delay flag
  QCOMPARE(std::uint8_t(bytes[P + 397]), std::uint8_t(2));  // two keys
}

// Each row gives the arguments, the exit code and the first line of standard error: 1 for refusals
// based on content, 2 for a bad command line.
void ImageCommandTest::refusalsGoToStandardErrorWithTheirExitCodes_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("message");
  QTest::newRow("no keys saved") << QStringList{"--image", "1002", "-o", "out.tsk"} << 1
                                 << QStringLiteral("Не введены ключи постановки-снятия");
  // An object that is not in the settings file restores the form defaults, which have no keys, so
  // it fails the same way as 1002.
  QTest::newRow("unknown object: restore defaults, no keys")
      << QStringList{"--image", "5555", "-o", "out.tsk"} << 1 << QStringLiteral("Не введены ключи постановки-снятия");
  // 77 lies below the range 1001 to 32000 named in the message.
  QTest::newRow("object out of range") << QStringList{"--image", "77", "-o", "out.tsk"} << 2
                                       << QStringLiteral("Номер объекта после --image должен быть от 1001 до 32000");
  QTest::newRow("no output file") << QStringList{"--image", "1234"} << 2
                                  << QStringLiteral("Укажите файл образа: -o ФАЙЛ.tsk");
}

void ImageCommandTest::refusalsGoToStandardErrorWithTheirExitCodes() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, message);
  const Run r = run(arguments);
  QCOMPARE(r.exitCode, exitCode);
  // Only the first line is compared, so any lines the program prints after it do not matter.
  QCOMPARE(r.errors.split(u'\n').front(), message);
  // A refused run must leave no output file behind, not even a partial one.
  QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("out.tsk"))));
}

// A start code of 0 marks a row that must be refused; any other value must appear both in the
// image and in the printed line.
void ImageCommandTest::theStartCodeComesFromTheCommandLineAndIsPrinted_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<int>("startCode");  // in the image and the printed line; 0: refused
  QTest::newRow("default") << QStringList{"--image", "1234", "-o", "out.tsk"} << 0 << 1;
  QTest::newRow("3") << QStringList{"--image", "1234", "-o", "out.tsk", "--start-code", "3"} << 0 << 3;
  // The option is also accepted in its = form and placed before --image.
  QTest::newRow("7, written with =") << QStringList{"--start-code=7", "--image", "1234", "-o", "out.tsk"} << 0 << 7;
  QTest::newRow("0") << QStringList{"--image", "1234", "-o", "out.tsk", "--start-code", "0"} << 2 << 0;
  QTest::newRow("8") << QStringList{"--image", "1234", "-o", "out.tsk", "--start-code", "8"} << 2 << 0;
  // A value that is not a number, or no value at all, is refused like one out of range.
  QTest::newRow("not a number") << QStringList{"--image", "1234", "-o", "out.tsk", "--start-code", "два"} << 2 << 0;
  QTest::newRow("missing") << QStringList{"--image", "1234", "-o", "out.tsk", "--start-code"} << 2 << 0;
}

void ImageCommandTest::theStartCodeComesFromTheCommandLineAndIsPrinted() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(int, startCode);
  const Run r = run(arguments);
  QCOMPARE(r.exitCode, exitCode);
  if (startCode == 0) {
    QCOMPARE(r.errors.split(u'\n').front(), QStringLiteral("Код запуска после --start-code должен быть от 1 до 7"));
    // Refusals must also show the option's usage hint somewhere in standard error.
    QVERIFY(r.errors.contains(QStringLiteral("[--start-code 1-7]")));
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("out.tsk"))));
    return;
  }
  QCOMPARE(r.errors, QString());
  QCOMPARE(r.output, QStringLiteral("Объект 1234, код запуска %1: образ записан в out.tsk\n").arg(startCode));
  QCOMPARE(contents(dir->filePath(QStringLiteral("out.tsk"))), expectedImage(startCode));
  // Checks that the start code really changes the image; without this the comparison above would
  // still pass if the option were ignored.
  if (startCode != 1) QVERIFY(expectedImage(startCode) != expectedImage(1));
}

// The same two protected files reached through different spellings: plain, with ./, through a
// folder and .., through a symbolic link, and by absolute path.
void ImageCommandTest::theProgramsOwnFilesAreNeverTheOutput_data() {
  QTest::addColumn<QString>("output");
  QTest::addColumn<QString>("refusal");
  const QString tpl = QStringLiteral("Образ не записывается поверх шаблона программы: ");
  const QString settings = QStringLiteral("Образ не записывается поверх файла настроек программы: ");
  QTest::newRow("template") << "RVK_Ex.tsk" << tpl;
  QTest::newRow("./template") << "./RVK_Ex.tsk" << tpl;
  QTest::newRow("template through a folder and ..") << "sub/../RVK_Ex.tsk" << tpl;
  QTest::newRow("link to the template") << "sub/link.tsk" << tpl;
  QTest::newRow("settings") << "RVK_Ex.dat" << settings;
  QTest::newRow("./settings") << "./RVK_Ex.dat" << settings;
  QTest::newRow("settings by absolute path") << "ABSOLUTE/RVK_Ex.dat" << settings;
}

void ImageCommandTest::theProgramsOwnFilesAreNeverTheOutput() {
  QFETCH(QString, output);
  QFETCH(QString, refusal);
  // ABSOLUTE is a marker in the data row, replaced here by the temporary folder's real path.
  output.replace(QStringLiteral("ABSOLUTE"), dir->path());
  QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("sub")));
  // The link points at ../RVK_Ex.tsk, so the program has to resolve links, not only compare names.
  QVERIFY(QFile::link(QStringLiteral("../RVK_Ex.tsk"), dir->filePath(QStringLiteral("sub/link.tsk"))));
  // Both files are read before the run and compared afterwards to show they were left unchanged.
  const QByteArray tpl = contents(dir->filePath(QStringLiteral("RVK_Ex.tsk")));
  const QByteArray settings = contents(settingsPath());
  const Run r = run({QStringLiteral("--image"), QStringLiteral("1234"), QStringLiteral("-o"), output});
  QCOMPARE(r.exitCode, 1);
  // The refusal text tells which own file the message must name.
  const QString own =
      refusal.contains(QStringLiteral("шаблона")) ? QStringLiteral("RVK_Ex.tsk") : QStringLiteral("RVK_Ex.dat");
  // The message ends with the canonical path of the protected file, so every spelling of the
  // output name reports the same path.
  QCOMPARE(r.errors, refusal + QFileInfo(dir->filePath(own)).canonicalFilePath() + u'\n');
  QCOMPARE(r.output, QString());
  QCOMPARE(contents(dir->filePath(QStringLiteral("RVK_Ex.tsk"))), tpl);
  QCOMPARE(contents(settingsPath()), settings);
}

QTEST_GUILESS_MAIN(ImageCommandTest)
#include "ImageCommandTest.moc"
