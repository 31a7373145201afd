// The real panel-interface program given with --program ID --executable
// PATH, copied into a folder with its settings file and template: the image
// cases through `PROGRAM --image OBJECT -o FILE.tsk` without a display (the
// bytes each case expects, or its refusal on standard error with nothing
// written), the program's own template message, and `PROGRAM --simulate`
// coming up with its ready caption.
#include "PanelProgramCases.h"

#include "image/TemplateFile.h"
#include "variants/TxProgramTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

const tx::TxProgramInfo* gProgram = nullptr;
const txtest::PanelProgramFacts* gFacts = nullptr;
QString gExecutable;

QString name(const char* text) { return QLatin1String(text); }

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class PanelProgramImageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void imageCases();
  void aMissingTemplateIsRefusedWithTheProgramsOwnMessage();
  void theTemplateIsReadWhereTheProgramLooksForIt();
  void theWindowComesUpOnTheSimulatorWithItsReadyCaption();

 private:
  struct Run {
    int exitCode;
    QString errors;
    QString output;
  };
  Run run(const QStringList& arguments, const QString& workingDir = {});
  QString settingsPath() const { return dir->filePath(name(gProgram->settingsFile)); }
  QString templatePath() const { return dir->filePath(name(gProgram->templateFile)); }
  QString executable() const { return dir->filePath(name(gProgram->id)); }

  std::unique_ptr<QTemporaryDir> dir;
};

void PanelProgramImageTest::init() {
  dir = std::make_unique<QTemporaryDir>();
  QVERIFY(QFile::copy(gExecutable, executable()));
  QFile::setPermissions(executable(), QFile::ReadOwner | QFile::ExeOwner);
  // The folder is both the working folder and the program's folder.
  QFile tpl(templatePath());
  QVERIFY(tpl.open(QIODevice::WriteOnly));
  tpl.write(tx::placeholderTemplate(name(gProgram->templateFile)));
}

PanelProgramImageTest::Run PanelProgramImageTest::run(const QStringList& arguments, const QString& workingDir) {
  QProcess process;
  process.setWorkingDirectory(workingDir.isEmpty() ? dir->path() : workingDir);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(variable));
  process.setProcessEnvironment(env);
  process.start(executable(), arguments);
  if (!process.waitForFinished(20000)) return {-1, QStringLiteral("did not finish"), {}};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
}

void PanelProgramImageTest::imageCases() {
  int ran = 0;
  for (const txtest::PanelImageCase& c : txtest::panelImageCases()) {
    if (qstrcmp(c.program, gProgram->id) != 0) continue;
    ++ran;
    const QByteArray label = QByteArray(c.name);
    QFile::remove(settingsPath());
    const QString out = dir->filePath(QStringLiteral("out.tsk"));
    QFile::remove(out);
    txtest::writeCaseSettings(settingsPath(), c);
    const QByteArray settingsBefore = contents(settingsPath());
    const Run r = run({QStringLiteral("--image"), QString::number(c.object), QStringLiteral("-o"), out});
    QCOMPARE(contents(settingsPath()), settingsBefore);  // only read
    if (!c.refusal.isEmpty()) {
      QVERIFY2(r.exitCode == 1, label);
      if (c.atRestore)
        QVERIFY2(r.errors.startsWith(QStringLiteral("Ошибка в файле настроек")) && r.errors.contains(c.refusal),
                 qPrintable(r.errors));
      else
        QCOMPARE(r.errors, c.refusal + u'\n');
      QCOMPARE(r.output, QString());
      QVERIFY2(!QFile::exists(out), label);
      continue;
    }
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QCOMPARE(r.output, QStringLiteral("Объект %1, код запуска 1: образ записан в %2\n").arg(c.object).arg(out));
    const QByteArray image = contents(out);
    QVERIFY2(image.size() == gFacts->templateSize, label);
    const QString difference = txtest::compareBlock(image, gFacts->parameterOffset, c);
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), difference)));
  }
  QVERIFY(ran >= 3);
}

void PanelProgramImageTest::aMissingTemplateIsRefusedWithTheProgramsOwnMessage() {
  QVERIFY(QFile::remove(templatePath()));
  // An object that passes the checks: the fresh form's values.
  for (const txtest::PanelImageCase& c : txtest::panelImageCases())
    if (c.fresh && qstrcmp(c.program, gProgram->id) == 0) txtest::writeCaseSettings(settingsPath(), c);
  const Run r = run({"--image", "1001", "-o", "out.tsk"});
  QCOMPARE(r.exitCode, 1);
  QCOMPARE(r.errors, QStringLiteral("Несоответствие версий или не найден файл %1\n").arg(name(gFacts->templateFile)));
  QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("out.tsk"))));
}

// The template beside the program and the program started from another
// folder: found by the programs that look beside themselves, not by those
// that open it by its bare name.
void PanelProgramImageTest::theTemplateIsReadWhereTheProgramLooksForIt() {
  for (const txtest::PanelImageCase& c : txtest::panelImageCases())
    if (c.fresh && qstrcmp(c.program, gProgram->id) == 0) txtest::writeCaseSettings(settingsPath(), c);
  QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("work")));
  const QString out = dir->filePath(QStringLiteral("out.tsk"));
  const Run r = run({"--image", "1001", "-o", out}, dir->filePath(QStringLiteral("work")));
  if (gFacts->templateBesideProgram) {
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QCOMPARE(contents(out).size(), gFacts->templateSize);
  } else {
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.errors, QStringLiteral("Несоответствие версий или не найден файл %1\n").arg(name(gFacts->templateFile)));
    QVERIFY(!QFile::exists(out));
  }
}

// The window on the built-in simulator, with the start-up report on: the
// program names its caption once the box has answered.
void PanelProgramImageTest::theWindowComesUpOnTheSimulatorWithItsReadyCaption() {
  QProcess process;
  process.setWorkingDirectory(dir->path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("TX_STARTUP_TIMING"), QStringLiteral("1"));
  process.setProcessEnvironment(env);
  process.start(executable(), {QStringLiteral("--simulate")});
  const QByteArray line =
      QByteArray("ready caption shown: ") + QString::fromUtf16(gFacts->readyCaption).toUtf8() + " after ";
  QByteArray errors;
  QElapsedTimer timer;
  timer.start();
  while (!errors.contains(line) && process.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
    process.waitForReadyRead(200);
    errors += process.readAllStandardError();
  }
  process.kill();
  process.waitForFinished();
  QVERIFY2(errors.contains(line), errors.constData());
  QVERIFY(!errors.contains("Нет отклика"));
}

// --program ID --executable PATH
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  QString id;
  for (const char* option : {"--program", "--executable"}) {
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    if (at < 0 || at + 1 >= arguments.size()) {
      std::fprintf(stderr, "usage: %s --program ID --executable PATH [Qt Test options]\n", argv[0]);
      return 2;
    }
    (QByteArray(option) == "--program" ? id : gExecutable) = arguments[at + 1];
    arguments.remove(at, 2);
  }
  gProgram = tx::findTxProgram(QStringView(id));
  gFacts = txtest::findPanelProgramFacts(qPrintable(id));
  if (!gProgram || !gProgram->panelForm || !gFacts) {
    std::fprintf(stderr, "%s: no panel-interface program of that name\n", qPrintable(id));
    return 2;
  }
  PanelProgramImageTest test;
  return QTest::qExec(&test, arguments);
}

#include "PanelProgramImageTest.moc"
