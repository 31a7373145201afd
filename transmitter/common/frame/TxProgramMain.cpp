#include "TxProgramMain.h"

#include "ProgramForms.h"
#include "StartupTiming.h"
#include "TxFormFrame.h"
#include "command/ImageCommand.h"
#include "variants/TxProgramTable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>

namespace tx {
namespace {

int runImageCommand(int argc, char** argv, const TxProgramInfo& program) {
  QCoreApplication app(argc, argv);
  const ImageCommandOptions options = parseImageCommand(QCoreApplication::arguments());
  const SettingsPlace place = settingsPlaceFor(QLatin1String(program.id), QLatin1String(program.settingsFile));
  const ImageCommandPlaces places{place.path, place.readFallback, QDir::currentPath(),
                                  QCoreApplication::applicationDirPath()};
  QTextStream output(stdout);
  QTextStream errors(stderr);
  return runImageCommand(program, options, places, output, errors);
}

bool wantsImageCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]) == "--image" || QByteArray(argv[i]).startsWith("--image=")) return true;
  return false;
}

}  // namespace

int runTxProgram(int argc, char** argv, const char* programId) {
  startStartupClock();
  const TxProgramInfo* program = findTxProgram(programId);
  if (!program) {
    std::fprintf(stderr, "%s: no such transmitter programmer in the program table\n", programId);
    return 2;
  }
  if (wantsImageCommand(argc, argv)) return runImageCommand(argc, argv, *program);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QLatin1String(program->id));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Qt's own dialogs (files, printing) in Russian, like the rest of the program.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);

  TxFrameEnvironment environment = TxFrameEnvironment::forProgram(*program, QApplication::arguments());
  if (!environment.link.error.isEmpty()) {
    QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), environment.link.error);
    return 2;
  }
  std::unique_ptr<TxFormFrame> form = makeProgramForm(std::move(environment));
  if (!form) {
    std::fprintf(stderr, "%s: this form is not built yet\n", programId);
    return 2;
  }
  reportFirstPaint(form.get());
  if (!form->FormCreate()) return 0;
  reportStartupStep("key reading started");
  return QApplication::exec();
}

}  // namespace tx
