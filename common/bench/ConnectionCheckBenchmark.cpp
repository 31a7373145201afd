// The connection check as quellor-cli check and the window's "Проверка
// подключения…" run it: on this machine's /sys, /dev and /proc, for the user
// running the benchmark. BM_ConnectionCheck is the whole check; the goal is
// well under a second. BM_ProcessesHoldingNode is its slowest step, the look
// through every process's open files that names who holds a busy parallel
// port (run only when the kernel says a port is taken).
#include "ConnectionCheck.h"
#include "Routes.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ConnectionCheck(benchmark::State& state) {
  const suite::connection::ProcessUserGroups user;
  std::size_t lines = 0;
  for (auto _ : state) {
    const suite::connection::CheckResult result = suite::connection::runConnectionCheck(user);
    lines = result.lines.size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ConnectionCheck)->Unit(benchmark::kMillisecond);

void BM_ProcessesHoldingNode(benchmark::State& state) {
  for (auto _ : state) {
    const QStringList holders = suite::connection::processesHolding(QStringLiteral("/dev/parport0"));
    benchmark::DoNotOptimize(holders.size());
  }
}
BENCHMARK(BM_ProcessesHoldingNode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
