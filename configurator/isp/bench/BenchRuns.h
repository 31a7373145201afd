#pragma once
// What the simulator benchmarks share: the model run for each family, the
// clock measured once for all runs, the wall time of a run and the figures
// of wall time against the mandated waits.
#include "CpuSpeed.h"
#include "DeviceModelTable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace quellor::isp {

// The model each family is run with, under the family's name in the results.
struct FamilyModel {
  const char* name;
  ModelId model;
};
inline constexpr FamilyModel kFamilyModels[] = {
    {"KRM", ModelId::KRM},         {"Tarsel", ModelId::Tarsel},   {"Orvino", ModelId::Orvino},
    {"Lumeda", ModelId::LumedaA},  {"VX500", ModelId::VX500P001}, {"Kestra", ModelId::Kestra},
};

// Registers `run(state, args...)` as the benchmark `name`: one run, in seconds.
template <class Run, class... Args>
void registerOneRun(const std::string& name, Run run, Args... args) {
  benchmark::RegisterBenchmark(name.c_str(), run, args...)->Iterations(1)->Unit(benchmark::kSecond);
}

// The CPU clock, measured before the first run only.
inline double measuredMHz() {
  static const double mhz = MeasureCpuMHz();
  return mhz;
}

// Calls `run` and adds the wall time it took to `wall`; returns what it returned.
template <class Run>
auto timed(double& wall, Run run) {
  const auto start = std::chrono::steady_clock::now();
  auto result = run();
  wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

// Wall time, the mandated waits and wall time ÷ waits (0 without waits).
inline void reportRatio(benchmark::State& state, double wall, double mandated) {
  state.counters["wall_s"] = wall;
  state.counters["mandated_s"] = mandated;
  state.counters["ratio"] = mandated > 0 ? wall / mandated : 0;
}

}  // namespace quellor::isp
