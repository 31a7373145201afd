// A new configuration shown in the main window: from the model dialog's
// answer (the dialog closed) to the inspector painted. The same road as
// "Новый" in the program: the catalogue rebuilt, the factory image loaded,
// the rows built and the inspector view filled and painted. Lumeda A has
// the widest tree, the Tarsel panel the most rows.
#include "ShellWindowFixture.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace quellor;

void showNewConfiguration(benchmark::State& state, ModelId id) {
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto shell = std::make_unique<testing::ShellWindow>();
    shell->window->show();
    QCoreApplication::processEvents();
    state.ResumeTiming();

    shell->newModel(id);
    shell->window->repaint();  // paints the window with the inspector, now
    QCoreApplication::processEvents();

    state.PauseTiming();
    if (!shell->tree() || !shell->view() || !shell->view()->isVisible()) {
      state.SkipWithError("no inspector shown");
      break;
    }
    rows = shell->tree()->rowCount();
    shell.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
}

void BM_ShowNewLumedaA(benchmark::State& state) { showNewConfiguration(state, ModelId::LumedaA); }
BENCHMARK(BM_ShowNewLumedaA)->Unit(benchmark::kMillisecond);

void BM_ShowNewTarsel(benchmark::State& state) { showNewConfiguration(state, ModelId::Tarsel); }
BENCHMARK(BM_ShowNewTarsel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
