// The real panel-interface program given with --program ID --executable
// PATH, copied into a folder with its settings file and template: the image
// cases through `PROGRAM --image OBJECT -o FILE.tsk` without a display (the
// bytes each case expects, or its refusal on standard error with nothing
// written), the program's own template message, and `PROGRAM --simulate`
// coming up with its ready caption.
#include "PanelProgramCases.h"
#include "ProgramProcess.h"

#include "TemplateFile.h"
#include "TxProgramTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const tx::TxProgramInfo* gProgram = nullptr;
const txtest::PanelProgramFacts* gFacts = nullptr;
QString gExecutable;

QString name(const char* text) { return QLatin1String(text); }

using txtest::contents;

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
  using Run = txtest::ProgramRun;
  Run run(const QStringList& arguments, const QString& workingDir = {}) {
    return txtest::runWithoutDisplay(executable(), workingDir.isEmpty() ? dir->path() : workingDir, arguments);
  }
  QString settingsPath() const { return dir->filePath(name(gProgram->settingsFile)); }
  QString templatePath() const { return dir->filePath(name(gProgram->templateFile)); }
  QString executable() const { return dir->filePath(name(gProgram->id)); }

  std::unique_ptr<QTemporaryDir> dir;
};

void PanelProgramImageTest::init() {
  dir = std::make_unique<QTemporaryDir>();
  QVERIFY(txtest::copyProgram(gExecutable, executable()));
  // The folder is both the working folder and the program's folder.
  QVERIFY(txtest::put(templatePath(), tx::placeholderTemplate(name(gProgram->templateFile))));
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
    QVERIFY(txtest::writeCaseSettings(settingsPath(), c));
    const QByteArray settingsBefore = contents(settingsPath());
    const Run r = run({QStringLiteral("--image"), QString::number(c.object), QStringLiteral("-o"), out});
    QCOMPARE(contents(settingsPath()), settingsBefore);  // only read
    if (txtest::leavesObjectUnsaved(c)) {
      QVERIFY2(r.exitCode == 1, label);
      QVERIFY2(r.errors.startsWith(txtest::unsavedObjectRefusalStart(c.object)), qPrintable(r.errors));
      QCOMPARE(r.output, QString());
      QVERIFY2(!QFile::exists(out), label);
      continue;
    }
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
    if (c.fresh && qstrcmp(c.program, gProgram->id) == 0) QVERIFY(txtest::writeCaseSettings(settingsPath(), c));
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
    if (c.fresh && qstrcmp(c.program, gProgram->id) == 0) QVERIFY(txtest::writeCaseSettings(settingsPath(), c));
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
  const QByteArray line =
      QByteArray("ready caption shown: ") + QString::fromUtf16(gFacts->readyCaption).toUtf8() + " after ";
  const QByteArray errors = txtest::simulatorErrorsUntil(executable(), dir->path(), line);
  QVERIFY2(errors.contains(line), errors.constData());
  QVERIFY(!errors.contains("Нет отклика"));
}

// --program ID --executable PATH
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return txtest::runForProgram(
      QCoreApplication::arguments(), gExecutable, "panel-interface",
      [](const QString& id) {
        gProgram = tx::findTxProgram(QStringView(id));
        gFacts = txtest::findPanelProgramFacts(qPrintable(id));
        return gProgram && gProgram->panelForm() && gFacts;
      },
      [](const QStringList& arguments) {
        PanelProgramImageTest test;
        return QTest::qExec(&test, arguments);
      });
}

#include "PanelProgramImageTest.moc"
