// How fast the `txrvkex` window comes up: making the form (its 32 event
// lists of 256 entries sharing one model), making and showing it with its
// layout and first paint, and, for comparison, 32 lists that each hold
// their own 256 items. Also one frame of the About window's plasma, and how
// many frames its 10 ms timer really shows in a second.
//
//   QT_QPA_PLATFORM=offscreen txrvkex_form_bench
#include "AboutWindow.h"
#include "PlasmaEffect.h"
#include "zones/ZoneInputForm.h"
#include "TxProgramTable.h"
#include "TxEventList.h"
#include "Clock.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

tx::TxFrameEnvironment environment(const QTemporaryDir& dir) {
  tx::TxFrameEnvironment env;
  env.program = tx::findTxProgram("txrvkex");
  env.link.simulate = true;
  env.settings = {dir.filePath(QStringLiteral("RVK_Ex.dat")), {}, false};
  env.workingDir = env.programDir = dir.path();
  env.clock = std::make_shared<tx::VirtualClock>();
  env.simulatorPanel = false;
  return env;
}

void CreateForm(benchmark::State& state) {
  QTemporaryDir dir;
  for (auto _ : state) {
    tx::ZoneInputForm form(environment(dir));
    benchmark::DoNotOptimize(form.eventModel());
  }
}
BENCHMARK(CreateForm)->Unit(benchmark::kMillisecond);

void CreateShowAndPaintForm(benchmark::State& state) {
  QTemporaryDir dir;
  for (auto _ : state) {
    tx::ZoneInputForm form(environment(dir));
    form.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(form.grab());
  }
}
BENCHMARK(CreateShowAndPaintForm)->Unit(benchmark::kMillisecond);

void ThirtyTwoListsWithTheirOwnItems(benchmark::State& state) {
  QStringList names;
  for (int i = 0; i < tx::TxEventList::kSize; ++i) names << tx::TxEventList::standard().name(i);
  for (auto _ : state) {
    QWidget window;
    for (int k = 0; k < 32; ++k) {
      auto* list = new QComboBox(&window);
      list->addItems(names);
      benchmark::DoNotOptimize(list->sizeHint());
    }
  }
}
BENCHMARK(ThirtyTwoListsWithTheirOwnItems)->Unit(benchmark::kMillisecond);

void PlasmaFrame580x450(benchmark::State& state) {
  tx::PlasmaEffect plasma;
  QImage frame(580, 450, QImage::Format_RGB32);
  for (auto _ : state) {
    plasma.renderFrame(reinterpret_cast<std::uint32_t*>(frame.bits()), frame.width(), frame.height(),
                       static_cast<int>(frame.bytesPerLine()));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlasmaFrame580x450)->Unit(benchmark::kMillisecond);

// The About window on its 10 ms timer for one second: frames actually shown.
void AboutWindowOneSecond(benchmark::State& state) {
  for (auto _ : state) {
    tx::AboutWindow about(QStringLiteral("Зефра РВК с расширителем"), QStringLiteral("2.0.0"));
    about.show();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    state.counters["frames_per_second"] = about.framesDrawn() * 1000.0 / static_cast<double>(timer.elapsed());
  }
}
BENCHMARK(AboutWindowOneSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
