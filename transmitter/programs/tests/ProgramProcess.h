#pragma once
// Running a real transmitter program from the program tests: their command
// line (--program ID --executable PATH) and main, a copy of it in a test folder,
// one window-less run with its exit code and both output streams, and the
// window on the simulator watched until it names its ready caption.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace txtest {

inline QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Takes --program ID --executable PATH out of `arguments`, leaving the Qt
// Test options; prints the usage and returns false when one is missing.
inline bool takeProgramArguments(QStringList& arguments, QString& id, QString& executable) {
  for (const char* option : {"--program", "--executable"}) {
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    if (at < 0 || at + 1 >= arguments.size()) {
      std::fprintf(stderr, "usage: %s --program ID --executable PATH [Qt Test options]\n",
                   qPrintable(arguments.value(0)));
      return false;
    }
    (QByteArray(option) == "--program" ? id : executable) = arguments[at + 1];
    arguments.remove(at, 2);
  }
  return true;
}

// The test main: --program ID --executable PATH taken from `arguments`
// (the executable into `executable`), `findProgram` looking the ID up (false
// when it is not a program of the kind `what` names), then `runTests` with
// the remaining arguments. 2 for a bad command line, else what the tests
// give.
inline int runForProgram(QStringList arguments, QString& executable, const char* what,
                         const std::function<bool(const QString& id)>& findProgram,
                         const std::function<int(const QStringList&)>& runTests) {
  QString id;
  if (!takeProgramArguments(arguments, id, executable)) return 2;
  if (!findProgram(id)) {
    std::fprintf(stderr, "%s: no %s program of that name\n", qPrintable(id), what);
    return 2;
  }
  return runTests(arguments);
}

// The program copied to `target`, runnable by its owner only.
inline bool copyProgram(const QString& executable, const QString& target) {
  if (!QFile::copy(executable, target)) return false;
  QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner);
  return true;
}

struct ProgramRun {
  int exitCode;  // -1 when it crashed or did not finish
  QString errors;
  QString output;
};

// One run with no display in the environment, as from a script.
inline ProgramRun runWithoutDisplay(const QString& executable, const QString& workingDir,
                                    const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(workingDir);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(variable));
  process.setProcessEnvironment(env);
  process.start(executable, arguments);
  if (!process.waitForFinished(20000)) return {-1, QStringLiteral("did not finish"), {}};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
}

// The window on the built-in simulator, off screen, with the start-up report
// on: its standard error up to the line `line` (or its end, or 20 s), after
// which the program is stopped.
inline QByteArray simulatorErrorsUntil(const QString& executable, const QString& workingDir, const QByteArray& line) {
  QProcess process;
  process.setWorkingDirectory(workingDir);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("TX_STARTUP_TIMING"), QStringLiteral("1"));
  process.setProcessEnvironment(env);
  process.start(executable, {QStringLiteral("--simulate")});
  QByteArray errors;
  QElapsedTimer timer;
  timer.start();
  while (!errors.contains(line) && process.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
    process.waitForReadyRead(200);
    errors += process.readAllStandardError();
  }
  process.kill();
  process.waitForFinished();
  return errors;
}

}  // namespace txtest
