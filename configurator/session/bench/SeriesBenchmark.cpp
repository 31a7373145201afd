// A series of 20 devices on the simulator with the virtual clock: the chips'
// mandated waits take no time here, so what is measured is everything else a
// series costs per device (the value's edit through the inspector, the
// programming code, the simulated chip, the log line synced to the disk).
// The real series takes this much beyond the chips' waits.
#include "OpenedConfiguration.h"
#include "ProgrammingSeries.h"
#include "FreshChipDevice.h"
#include "SeriesProgramming.h"

#include "DeviceModelTable.h"
#include "FactoryImageStore.h"

#include "core/PromptService.h"
#include "core/SeriesLog.h"

#include <QTemporaryDir>

#include <chrono>

#include <benchmark/benchmark.h>

namespace quellor {
namespace {

struct AlwaysReady final : SeriesDialogue {
  bool ready(int, const QString&, qint64) override { return true; }
  AfterFailure failed(int, const QString&) override { return AfterFailure::Stop; }
};

void series20(benchmark::State& state) {
  constexpr int kDevices = 20;
  suite::RecordingPrompt prompt;
  const FirmwareImageStore images(QStringList{}, true);
  ProgrammerSlot slot;
  OpenedConfiguration config(DeviceContext{&prompt, &images, &slot});
  if (!config.create(static_cast<int>(ModelId::Orvino))) state.SkipWithError("no configuration");
  QTemporaryDir dir;
  AlwaysReady dialogue;
  int written = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    suite::Result<suite::SeriesLog> log = suite::SeriesLog::open(dir.filePath(QStringLiteral("series.csv")));
    if (!log) state.SkipWithError("no log");
    const SeriesPlan plan{.parameter = QStringLiteral("Addr"), .first = 1, .step = 1, .count = kDevices};
    const SeriesSummary summary =
        runSeries(SeriesRun{.config = config,
                            .plan = plan,
                            .log = *log,
                            .dialogue = dialogue,
                            .program =
                                [&](TDevices& device) { return test::programOnFreshChip(slot, prompt, device); },
                            .subject = QStringLiteral("Орвино"),
                            .target = QStringLiteral("site.tlc")});
    written += summary.written;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (written != kDevices * static_cast<int>(state.iterations())) state.SkipWithError("a device was not written");
  state.counters["per_device_ms"] = seconds * 1000.0 / (static_cast<double>(state.iterations()) * kDevices);
  state.counters["series_s"] = seconds / static_cast<double>(state.iterations());
}

BENCHMARK(series20)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
}  // namespace quellor

BENCHMARK_MAIN();
