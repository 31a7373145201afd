#pragma once
// What every program of the suite does before its window: "--help" and
// "--version" answered on the terminal without a window, a clear line
// instead of a crash when there is no graphical display, and Qt's own
// texts (file and print dialogs, standard buttons) in Russian.
//
//   int main(int argc, char** argv) {
//     const suite::ProgramFacts facts{name, title, version, usage};
//     if (const auto code = suite::answerBeforeWindow(suite::argumentList(argc, argv), facts)) return *code;
//     QApplication app(argc, argv);
//     suite::installQtTranslations();
//     ...
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace suite {

struct ProgramFacts {
  QString name;     // the executable's name, "Quellor", "txrvkex"
  QString title;    // what the program is, one line in Russian
  QString version;  // empty: the program has no version of its own
  QString usage;    // the option lines printed by --help
  QString keys{};   // the window's own key lines printed by --help; may be empty
};

// The parts of the environment that decide whether a window can open.
struct DisplayEnvironment {
  QByteArray display;         // DISPLAY
  QByteArray waylandDisplay;  // WAYLAND_DISPLAY
  QByteArray platform;        // QT_QPA_PLATFORM, or the value of a "-platform" argument
  static DisplayEnvironment current(const QStringList& arguments);
};

// Whether Qt can open a window: a platform that needs no display
// (offscreen, vnc, eglfs ...) or the display of the chosen platform.
bool displayAvailable(const DisplayEnvironment& environment);

// The command line as text, before any application object exists.
QStringList argumentList(int argc, char** argv);

// Answers "--help" (usage on out) and "--version" (version on out) and
// refuses to start without a display (one line on err); the result is then
// the program's exit code. Without a result the program goes on.
std::optional<int> answerBeforeWindow(const QStringList& arguments, const ProgramFacts& facts,
                                      const DisplayEnvironment& environment, QTextStream& out, QTextStream& err);
// The same on the process's own terminal and environment.
std::optional<int> answerBeforeWindow(const QStringList& arguments, const ProgramFacts& facts);

// Loads Qt's Russian translations (qtbase) into the running application.
// Returns whether they were found.
bool installQtTranslations();

}  // namespace suite
