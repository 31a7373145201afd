// Quellor from exec to its main window on the screen, as a user starts it:
// the real program in its own process, timed from the start of the process
// to the line it prints at the main window's first paint (see
// StartupReport.h). BM_QuellorStartMeasured is the whole start-up with the
// processor clock measurement (about 1.5 s of it); BM_QuellorStartFastClock
// is the same start-up with the simulated clock: the rest on its own.
//
// The program runs with a private configuration folder (the user's settings
// are not touched) on the platform of QT_QPA_PLATFORM, offscreen when that
// is not set; under xvfb-run with QT_QPA_PLATFORM=xcb it meets a real X server.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void startUntilWindowShown(benchmark::State& state, const QStringList& arguments) {
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QUELLOR_STARTUP_TIMING"), QStringLiteral("quit"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  double programMs = 0;
  for (auto _ : state) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(QUELLOR_PROGRAM), arguments);
    QByteArray errors;
    qint64 shownAt = -1;
    while (shownAt < 0 && program.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
      program.waitForReadyRead(100);
      errors += program.readAllStandardError();
      if (errors.contains("startup: window shown")) shownAt = timer.nsecsElapsed();
    }
    if (shownAt < 0) {
      program.kill();
      program.waitForFinished();
      state.SkipWithError(("no window shown: " + errors).constData());
      break;
    }
    state.SetIterationTime(static_cast<double>(shownAt) / 1e9);
    const qsizetype at = errors.indexOf("window shown after ");
    programMs = errors.mid(at + 19).split(' ').value(0).toDouble();
    if (!program.waitForFinished(10000)) program.kill();
  }
  state.counters["from_main_ms"] = programMs;  // the program's own count from main(), last run
}

void BM_QuellorStartMeasured(benchmark::State& state) {
  startUntilWindowShown(state, {QStringLiteral("admin"), QStringLiteral("--simulate")});
}
BENCHMARK(BM_QuellorStartMeasured)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QuellorStartFastClock(benchmark::State& state) {
  startUntilWindowShown(state, {QStringLiteral("admin"), QStringLiteral("--simulate"), QStringLiteral("--simulate-fast")});
}
BENCHMARK(BM_QuellorStartFastClock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
