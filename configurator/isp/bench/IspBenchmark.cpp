// Programs each device family on the simulator with the real clock and
// reports wall time against the sum of the waits the procedures mandate
// (chip waits, SPI half-periods and the cable check's sleeps, each as long
// as the ticks it asks for at the measured clock). The clock measurement is
// taken once before the runs and the first claim's wait is skipped, so
// neither is in the figures. Goal: ratio at most 1.05.
//
// The same runs over the simulated USB cables (programOverCable), each USB
// round trip taking 1 ms as on a full-speed bus: the ratio shows what the
// round trips add to the waits. The USBasp's firmware keeps the waits of
// the blocks it writes; they pass on the same clock and count with the
// mandated waits. Goal for both cables: at most 1.5.
#include "BenchRuns.h"
#include "CableChoice.h"
#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"
#include "ProgrammingDriver.h"
#include "ProgrammingResults.h"
#include "RealClock.h"
#include "VirtualPortKit.h"

#include "core/ProgressSink.h"
#include "core/PromptService.h"

#include <benchmark/benchmark.h>

namespace quellor::isp {
namespace {

// The real clock, adding up what every wait asks for. A wait asks for
// counter ticks; they are summed as ticks (a division per wait would itself
// cost a few percent of a 1 µs half-period) and turned into seconds at the
// counter's rate over the run, not at the calibrated figure, which
// overstates the rate on purpose. With `split` it also times every wait, to
// tell waits that ran long from the code between them; reading the clock
// twice per wait costs time itself, so the ratio is taken without it.
class MeasuringClock final : public Clock {
 public:
  MeasuringClock(double mhz, bool split) : real_(mhz), mhz_(mhz), split_(split) {}
  std::int64_t ReadTimeStamp() override { return real_.ReadTimeStamp(); }
  double MeasureCpuMHz() override { return mhz_; }
  void DelayMicroseconds(std::uint32_t microseconds, double speed) override {
    measureWait(microseconds, speed, [&] { real_.DelayMicroseconds(microseconds, speed); });
  }
  void DelayMicrosecondsSince(std::int64_t since, std::uint32_t microseconds, double speed) override {
    measureWait(microseconds, speed, [&] { real_.DelayMicrosecondsSince(since, microseconds, speed); });
  }
  void Sleep(std::uint32_t milliseconds, const suite::EventPump& pump) override {
    sleptNs_ += milliseconds * 1e6;
    const std::int64_t start = real_.nowNanoseconds();
    real_.Sleep(milliseconds, pump);
    waitedNs_ += static_cast<double>(real_.nowNanoseconds() - start);
  }
  std::int64_t nowNanoseconds() override { return real_.nowNanoseconds(); }

  bool split() const { return split_; }
  // Starts a run: the counter's rate is taken between here and finish().
  void start() {
    mandatedTicks_ = sleptNs_ = waitedNs_ = longOverrunNs_ = shortOverrunNs_ = 0;
    startTicks_ = real_.ReadTimeStamp();
    startNs_ = real_.nowNanoseconds();
  }
  void finish() {
    ticksPerNs_ = static_cast<double>(real_.ReadTimeStamp() - startTicks_) /
                  static_cast<double>(real_.nowNanoseconds() - startNs_);
  }
  double mandatedSeconds() const { return (mandatedTicks_ / ticksPerNs_ + sleptNs_) / 1e9; }
  // How far the calibrated figure overstates the counter's rate, in parts.
  double calibrationExcess() const { return mhz_ / (ticksPerNs_ * 1000.0) - 1.0; }
  // Time actually spent inside the waits (at least the mandated time).
  double waitedSeconds() const { return waitedNs_ / 1e9; }
  double longOverrunSeconds() const { return longOverrunNs_ / 1e9; }
  double shortOverrunSeconds() const { return shortOverrunNs_ / 1e9; }

 private:
  template <class Wait>
  void measureWait(std::uint32_t microseconds, double speed, Wait wait) {
    const double ticks = static_cast<double>(microseconds) * speed;
    mandatedTicks_ += ticks;
    if (!split_) {
      wait();
      return;
    }
    const double mandated = ticks / mhz_ * 1000.0;
    const std::int64_t start = real_.nowNanoseconds();
    wait();
    const auto waited = static_cast<double>(real_.nowNanoseconds() - start);
    waitedNs_ += waited;
    (microseconds >= RealClock::kSleepFromUs ? longOverrunNs_ : shortOverrunNs_) += waited - mandated;
  }

  RealClock real_;
  double mhz_;
  bool split_;
  double mandatedTicks_ = 0;
  double sleptNs_ = 0;
  std::int64_t startTicks_ = 0;
  std::int64_t startNs_ = 0;
  double ticksPerNs_ = 1;
  double waitedNs_ = 0;
  double longOverrunNs_ = 0;
  double shortOverrunNs_ = 0;
};

// QUELLOR_BENCH_SPLIT=1 adds where the time beyond the waits goes.
bool splitWanted() { return qEnvironmentVariableIntValue("QUELLOR_BENCH_SPLIT") == 1; }

// Programs the model's factory image once per iteration through the driver
// and reports wall time against the mandated waits; with the clock's split
// also where the time beyond the waits goes.
void measureProgramming(benchmark::State& state, MeasuringClock& clock, ProgrammingDriver& driver,
                        suite::RecordingPrompt& prompt, ModelId model) {
  suite::NullProgressSink progress;
  FirmwareImageStore images(QStringList{}, true);
  const DeviceContext context{&prompt, &images, &driver};
  auto device = createDevice(model, context);
  device->LoadFactoryImage();

  double wall = 0;
  double mandated = 0;
  double waited = 0;
  double longOverrun = 0;
  double shortOverrun = 0;
  for (auto _ : state) {
    clock.start();
    const std::int32_t result = timed(wall, [&] { return driver.RunProgramming(*device, progress, 1); });
    clock.finish();
    mandated += clock.mandatedSeconds();
    waited += clock.waitedSeconds();
    longOverrun += clock.longOverrunSeconds();
    shortOverrun += clock.shortOverrunSeconds();
    if (result != kRunSucceeded) state.SkipWithError("programming failed");
  }
  reportRatio(state, wall, mandated);
  state.counters["calibration_excess"] = clock.calibrationExcess();
  if (!clock.split()) return;
  // Where the rest goes: waits that ran long (preemption, counter reads) and
  // the code between the waits (pin calls, the simulator).
  state.counters["overrun_s"] = waited - mandated;
  state.counters["code_s"] = wall - waited;
  state.counters["overrun_long_s"] = longOverrun;    // chip waits (sleep, then spin)
  state.counters["overrun_short_s"] = shortOverrun;  // SPI half-periods (spin only)
}

void programFamily(benchmark::State& state, ModelId model) {
  MeasuringClock clock(measuredMHz(), splitWanted());
  VirtualPortKit kit(clock);
  kit.OpenTVicPort();
  suite::RecordingPrompt prompt;
  NullProgrammingView view;
  ProgrammingDriver driver(kit, clock, prompt, view);
  driver.claimState().released = true;
  measureProgramming(state, clock, driver, prompt, model);
}

// A family programmed through a simulated USB cable with 1 ms per round trip.
void programOverCable(benchmark::State& state, ModelId model, CableChoice::Kind kind) {
  MeasuringClock clock(measuredMHz(), false);
  VirtualPortKit kit(clock);
  suite::RecordingPrompt prompt;
  NullProgrammingView view;
  ProgrammingDriver driver(kit, clock, prompt, view);
  QString error;
  const std::unique_ptr<UsbCable> cable =
      createUsbCable(CableChoice{kind, 0, {}}, true, SimulatedTarget{}, clock, FtdiPinMap{}, error,
                     UsbSimulation{.latencyUs = 1000, .faults = {}});
  driver.setCable(cable.get());
  measureProgramming(state, clock, driver, prompt, model);
}

// Over the FTDI cable, over the USBasp (flash and EEPROM in blocks, the
// rest one instruction per round trip; it cannot do the Tarsel's AT89S53),
// then over the parallel port.
[[maybe_unused]] const bool kRegistered = [] {
  for (const FamilyModel& f : kFamilyModels)
    registerOneRun(std::string("programOverCable/") + f.name + "_ftdi", programOverCable, f.model,
                   CableChoice::Kind::Ftdi);
  for (const FamilyModel& f : kFamilyModels)
    if (f.model != ModelId::Tarsel)
      registerOneRun(std::string("programOverCable/") + f.name + "_usbasp", programOverCable, f.model,
                     CableChoice::Kind::Usbasp);
  for (const FamilyModel& f : kFamilyModels)
    registerOneRun(std::string("programFamily/") + f.name, programFamily, f.model);
  return true;
}();

}  // namespace
}  // namespace quellor::isp

BENCHMARK_MAIN();
