// Reads each device family back on the simulator with the real clock. The
// read has few waits of its own (reset sequences, the ATmega8's signature
// wait, SPI half-periods) besides the cable check's two sleeps, so next to
// wall time ÷ mandated waits it reports the bytes read per second of the
// time after the cable check. The simulated chip holds the model's factory
// image from the start; the clock is measured once before the runs and the
// first claim's wait is skipped.
#include "BenchRuns.h"
#include "DeviceCatalogue.h"
#include "DeviceReader.h"
#include "FactoryImageStore.h"
#include "ModelCatalogue.h"
#include "ProgrammingDriver.h"
#include "RealClock.h"
#include "VirtualPortKit.h"

#include "core/ProgressSink.h"
#include "core/PromptService.h"

#include <benchmark/benchmark.h>

namespace quellor::isp {
namespace {

// The real clock, adding up what every wait and sleep asks for.
class MandatedClock final : public Clock {
 public:
  explicit MandatedClock(double mhz) : real_(mhz), mhz_(mhz) {}
  std::int64_t ReadTimeStamp() override { return real_.ReadTimeStamp(); }
  double MeasureCpuMHz() override { return mhz_; }
  void DelayMicroseconds(std::uint32_t microseconds, double speed) override {
    waitNs_ += static_cast<double>(microseconds) * speed / mhz_ * 1000.0;
    real_.DelayMicroseconds(microseconds, speed);
  }
  void DelayMicrosecondsSince(std::int64_t since, std::uint32_t microseconds, double speed) override {
    waitNs_ += static_cast<double>(microseconds) * speed / mhz_ * 1000.0;
    real_.DelayMicrosecondsSince(since, microseconds, speed);
  }
  void Sleep(std::uint32_t milliseconds, const suite::EventPump& pump) override {
    sleepNs_ += milliseconds * 1e6;
    real_.Sleep(milliseconds, pump);
  }
  std::int64_t nowNanoseconds() override { return real_.nowNanoseconds(); }

  double waitSeconds() const { return waitNs_ / 1e9; }
  double sleepSeconds() const { return sleepNs_ / 1e9; }
  void reset() { waitNs_ = sleepNs_ = 0; }

 private:
  RealClock real_;
  double mhz_;
  double waitNs_ = 0;
  double sleepNs_ = 0;
};

std::vector<std::uint8_t> bytesOf(const QByteArray& a) { return {a.begin(), a.end()}; }

void readFamily(benchmark::State& state, ModelId model) {
  MandatedClock clock(measuredMHz());
  FirmwareImageStore images(QStringList{}, true);
  const ModelInfo& info = modelInfo(model);
  SimulatedTarget target;
  target.flashContents = bytesOf(images.find(QString::fromLatin1(info.romImage))->bytes);
  if (info.eepImage) target.eepromContents = bytesOf(images.find(QString::fromLatin1(info.eepImage))->bytes);
  VirtualPortKit kit(clock, target);
  kit.OpenTVicPort();
  suite::RecordingPrompt prompt;
  NullProgrammingView view;
  suite::NullProgressSink progress;
  ProgrammingDriver driver(kit, clock, prompt, view);
  driver.claimState().released = true;
  DeviceReader reader(driver, kit, clock, prompt, view);
  const FamilyInfo& family = familyInfo(info.family);

  double wall = 0, waits = 0, sleeps = 0;
  for (auto _ : state) {
    clock.reset();
    const std::optional<DeviceRead> read = timed(wall, [&] { return reader.RunReading(info.family, progress, 1); });
    waits += clock.waitSeconds();
    sleeps += clock.sleepSeconds();
    if (!read) state.SkipWithError("read failed");
  }
  const double mandated = waits + sleeps;
  const double reading = wall - sleeps;  // the cable check sleeps are not the read's
  const auto bytes = static_cast<double>((family.romSize + family.eepSize) * state.iterations());
  reportRatio(state, wall, mandated);
  state.counters["read_s"] = reading;
  state.counters["read_waits_s"] = waits;
  state.counters["bytes_per_s"] = reading > 0 ? bytes / reading : 0;
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const FamilyModel& f : kFamilyModels) registerOneRun(std::string("readFamily/") + f.name, readFamily, f.model);
  return true;
}();

}  // namespace
}  // namespace quellor::isp

BENCHMARK_MAIN();
