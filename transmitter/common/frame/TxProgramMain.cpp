/*
 * Picks one of three paths for the program found by its id: a windowless image command under
 * QCoreApplication, an answer printed before any window (such as --help or --version), or the full
 * window. The image path builds its settings place without taking the settings lock; the window
 * path takes it through TxFrameEnvironment::forProgram. The QApplication is created only after the
 * earlier paths have returned, so those never need a display. Exit code 2 marks a start that could
 * not go on.
 */
#include "TxProgramMain.h"

#include "ProgramForms.h"
#include "StartupTiming.h"
#include "TxFormFrame.h"
#include "ImageCommand.h"
#include "core/ProgramStart.h"
#include "TxProgramTable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTextStream>

#include <cstdio>

namespace tx {
namespace {

// Only QtCore exists here; results go to stdout, errors to stderr, and the command's return value
// becomes the exit code.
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

// The first argument, the program's own name, is skipped; both "--image 1001" and the joined
// "--image=1001" count.
bool wantsImageCommand(const QStringList& arguments) {
  for (const QString& argument : arguments.mid(1))
    if (argument == QLatin1String("--image") || argument.startsWith(QLatin1String("--image="))) return true;
  return false;
}

// When the program is asked about, --image gives way: "prog --image 1001 --help" prints the help
// rather than writing an image.
bool asksAboutTheProgram(const QStringList& arguments) {
  const QStringList options = arguments.mid(1);
  return options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h")) ||
         options.contains(QStringLiteral("--version"));
}

// The usage text has %1 replaced by the id, so each program prints its own name in every usage
// line.
suite::ProgramFacts programFacts(const TxProgramInfo& program) {
  const QString id = QLatin1String(program.id);
  return {id, QStringLiteral("программатор передатчика «%1»").arg(QString::fromUtf16(program.caption)),
          captionVersionText(program),
          QStringLiteral("  %1 [--port УСТРОЙСТВО] [--simulate]\n"
                         "  %1 --image ОБЪЕКТ -o ФАЙЛ.tsk [--start-code N] [--defaults] [--simulate]\n"
                         "  %1 --image ПЕРВЫЙ..ПОСЛЕДНИЙ -o ПАПКА/ [--start-code N] [--defaults] [--simulate]\n"
                         "  --port УСТРОЙСТВО     порт программатора (/dev/ttyUSB0 …) вместо ComPort из файла настроек\n"
                         "  --simulate            имитация программатора с микросхемой и считывателем ключей\n"
                         "  --image ОБЪЕКТ        записать образ объекта в файл, без окна, из его сохранённых настроек;\n"
                         "                        объект, которого нет в файле настроек, не строится\n"
                         "  --image ПЕРВЫЙ..ПОСЛЕДНИЙ  образы объектов диапазона (от 1001 до 32000) в папку,\n"
                         "                        по файлу на объект с именем, как у «В файл»; если хотя бы\n"
                         "                        один объект не строится, не записывается ни один файл\n"
                         "  --defaults            с --image: образ из начальных значений формы, без сохранённых настроек\n")
              .arg(id),
          QStringLiteral("  Ctrl+Alt+Insert       показать или скрыть кнопку «В файл» (запись образа в файл);\n"
                         "                        во время ожидания отклика программатора — работать без него\n"
                         "  F1                    о программе\n")};
}

}  // namespace

int runTxProgram(int argc, char** argv, const char* programId) {
  startStartupClock();
  const TxProgramInfo* program = findTxProgram(programId);
  // An id missing from the table ends the run with 2 before any Qt object is made.
  if (!program) {
    std::fprintf(stderr, "%s: no such transmitter programmer in the program table\n", programId);
    return 2;
  }
  const QStringList arguments = suite::argumentList(argc, argv);
  if (wantsImageCommand(arguments) && !asksAboutTheProgram(arguments)) return runImageCommand(argc, argv, *program);
  if (const std::optional<int> code = suite::answerBeforeWindow(arguments, programFacts(*program))) return *code;

  QApplication app(argc, argv);
  QApplication::setApplicationName(QLatin1String(program->id));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Qt's own dialogs (files, printing) in Russian, like the rest of the program.
  suite::installQtTranslations();

  TxFrameEnvironment environment = TxFrameEnvironment::forProgram(*program, QApplication::arguments());
  // An error from parsing the link options is shown in a message box, now that a display exists,
  // and the run ends with 2.
  if (!environment.link.error.isEmpty()) {
    QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), environment.link.error);
    return 2;
  }
  std::unique_ptr<TxFormFrame> form = makeProgramForm(std::move(environment));
  // A null form from makeProgramForm means the form kind has no form; that too ends with 2.
  if (!form) {
    std::fprintf(stderr, "%s: this form is not built yet\n", programId);
    return 2;
  }
  reportFirstPaint(form.get());
  // False means "Выход" during the wait for the programmer; returning 0 skips the event loop
  // entirely.
  if (!form->FormCreate()) return 0;
  reportStartupStep("key reading started");
  return QApplication::exec();
}

}  // namespace tx
