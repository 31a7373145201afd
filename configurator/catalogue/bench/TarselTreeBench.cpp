// Building the Tarsel panel's inspector (about 1600 rows) and the Равена
// panel's (the largest variant), and Lumeda A's (about 1100 rows, 380 of them
// offering the 125 loops of the system): time, and the heap memory the
// finished tree holds and needs at its peak while built.
// Every heap allocation of this program (Qt's string data included) goes
// through the counting malloc family below.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstring>

#include "BuilderList.h"
#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"
#include "InspectorHost.h"
#include "RowBuilder.h"
#include "TarselPanelMap.h"
#include "TarselRefresh.h"
#include "core/PromptService.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void* counted(void* p) {
  if (!p) return p;
  const long long now = liveBytes += static_cast<long long>(malloc_usable_size(p));
  long long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void uncounted(void* p) {
  if (p) liveBytes -= static_cast<long long>(malloc_usable_size(p));
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) { return counted(__libc_malloc(n)); }
void* calloc(std::size_t n, std::size_t size) { return counted(__libc_calloc(n, size)); }
void* realloc(void* p, std::size_t n) {
  uncounted(p);
  return counted(__libc_realloc(p, n));
}
void* memalign(std::size_t alignment, std::size_t n) { return counted(__libc_memalign(alignment, n)); }
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  void* p = memalign(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) {
  uncounted(p);
  __libc_free(p);
}
}

namespace quellor {
namespace {

struct Setup {
  suite::RecordingPrompt prompt;
  FirmwareImageStore images{QStringList{}, true};
  DeviceContext context{&prompt, &images, nullptr};
};

// LoadParameters as New runs it: factory image, rows, folding.
void loadParameters(benchmark::State& state, ModelId id) {
  Setup setup;
  HeadlessInspectorWindow window;
  InspectorHost host(window);
  TInsDevicesList builders;
  builders.BuildList();
  TInsDevices& builder = *builders.at(static_cast<int>(id));
  long long retained = 0;
  long long peak = 0;
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    host.closeInspector();
    auto device = createDevice(id, setup.context);
    const long long before = liveBytes.load();
    peakBytes = before;
    state.ResumeTiming();

    if (builder.LoadParameters(host, *device) != 0) state.SkipWithError("LoadParameters failed");

    state.PauseTiming();
    retained = liveBytes.load() - before;
    peak = peakBytes.load() - before;
    rows = host.inspector()->rowCount();
    host.closeInspector();
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
  state.counters["tree_bytes"] = static_cast<double>(retained);
  state.counters["peak_bytes"] = static_cast<double>(peak);
}

void BM_LoadTarselParameters(benchmark::State& state) { loadParameters(state, ModelId::Tarsel); }
BENCHMARK(BM_LoadTarselParameters)->Unit(benchmark::kMillisecond);

void BM_LoadRavenaParameters(benchmark::State& state) { loadParameters(state, ModelId::TarselIMP); }
BENCHMARK(BM_LoadRavenaParameters)->Unit(benchmark::kMillisecond);

void BM_LoadLumedaAParameters(benchmark::State& state) { loadParameters(state, ModelId::LumedaA); }
BENCHMARK(BM_LoadLumedaAParameters)->Unit(benchmark::kMillisecond);

// The rows alone, from an image that is already loaded.
void BM_BuildTarselRows(benchmark::State& state) {
  Setup setup;
  auto device = createDevice(ModelId::Tarsel, setup.context);
  if (device->LoadFactoryImage() != 0) state.SkipWithError("no factory image");
  suite::NullProgressSink progress;
  long long retained = 0;
  for (auto _ : state) {
    const long long before = liveBytes.load();
    auto tree = std::make_unique<ParameterTree>();
    RowBuilder rows(*tree, *device, progress);
    for (const Section& section : tarsel::panelMap().sections) section(rows);
    benchmark::DoNotOptimize(tree->rowCount());
    retained = liveBytes.load() - before;
  }
  state.counters["tree_bytes"] = static_cast<double>(retained);
}
BENCHMARK(BM_BuildTarselRows)->Unit(benchmark::kMillisecond);

// The factory image alone, for comparison with the whole load.
void BM_LoadTarselFactoryImage(benchmark::State& state) {
  Setup setup;
  long long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto device = createDevice(ModelId::Tarsel, setup.context);
    const long long before = liveBytes.load();
    peakBytes = before;
    state.ResumeTiming();
    if (device->LoadFactoryImage() != 0) state.SkipWithError("no factory image");
    peak = peakBytes.load() - before;
  }
  state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_LoadTarselFactoryImage)->Unit(benchmark::kMillisecond);

// Finding rows by name, as the dependent-row refresh does.
void BM_TarselRefresh(benchmark::State& state) {
  Setup setup;
  HeadlessInspectorWindow window;
  InspectorHost host(window);
  auto device = createDevice(ModelId::Tarsel, setup.context);
  TInsDevicesList builders;
  builders.BuildList();
  if (builders.at(static_cast<int>(ModelId::Tarsel))->LoadParameters(host, *device) != 0)
    state.SkipWithError("LoadParameters failed");
  for (auto _ : state) {
    host.armRefresh(tarsel::kPanelRefreshTag);
    host.runRefresh();
  }
}
BENCHMARK(BM_TarselRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quellor

BENCHMARK_MAIN();
