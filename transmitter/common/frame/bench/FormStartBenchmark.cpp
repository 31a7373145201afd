// How fast each program of the table comes up: its window made from its
// row, started on the programmer-box simulator in virtual time (so the
// mandated waits of the start-up take no time and what is measured is the
// program's own cost on top of them), shown and painted. At the end the
// slowest program is named with its time against the 300 ms allowance.
//
//   QT_QPA_PLATFORM=offscreen transmitter_form_bench   (or under xvfb-run)
#include "ProgramForms.h"
#include "TxFormFrame.h"

#include "Clock.h"
#include "TxProgramTable.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr double kAllowanceMs = 300.0;

// Mean milliseconds per start of each program.
std::map<std::string, double>& results() {
  static std::map<std::string, double> r;
  return r;
}

tx::TxFrameEnvironment environment(const tx::TxProgramInfo& program, const QTemporaryDir& dir) {
  tx::TxFrameEnvironment env;
  env.program = &program;
  env.link.simulate = true;
  env.settings = {dir.filePath(QLatin1String(program.settingsFile)), {}, false};
  env.workingDir = env.programDir = dir.path();
  env.clock = std::make_shared<tx::VirtualClock>();
  env.simulatorPanel = false;
  return env;
}

void StartProgram(benchmark::State& state, const tx::TxProgramInfo* program) {
  QTemporaryDir dir;
  QElapsedTimer timer;
  qint64 nanoseconds = 0;
  for (auto _ : state) {
    timer.start();
    std::unique_ptr<tx::TxFormFrame> form = tx::makeProgramForm(environment(*program, dir));
    form->endProgramHook = [] {};
    if (!form->FormCreate()) state.SkipWithError("the program ended during its start-up");
    QApplication::processEvents();
    benchmark::DoNotOptimize(form->grab());
    nanoseconds += timer.nsecsElapsed();
  }
  results()[program->id] = static_cast<double>(nanoseconds) / 1e6 / static_cast<double>(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  {
    QTemporaryDir probe;
    for (const tx::TxProgramInfo& program : tx::txPrograms())
      if (tx::makeProgramForm(environment(program, probe)))
        benchmark::RegisterBenchmark(program.id, StartProgram, &program)->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (results().empty()) return 0;
  auto slowest = results().begin();
  for (auto it = results().begin(); it != results().end(); ++it)
    if (it->second > slowest->second) slowest = it;
  std::printf("%zu programs; slowest start-up beyond the mandated waits: %s, %.1f ms (allowance %.0f ms): %s\n",
              results().size(), slowest->first.c_str(), slowest->second, kAllowanceMs,
              slowest->second <= kAllowanceMs ? "within" : "OVER");
  return 0;
}
