#pragma once
// The clock of the program: the processor's counter and the system sleep.
#include "Clock.h"

namespace quellor::isp {

class RealClock final : public Clock {
 public:
  // knownMHz: a clock figure measured before (0: none until MeasureCpuMHz).
  explicit RealClock(double knownMHz = 0.0) : mhz_(knownMHz) {}

  std::int64_t ReadTimeStamp() override;
  double MeasureCpuMHz() override;
  // Waits of a millisecond or more sleep until shortly before their end and
  // spin on the counter for the rest; shorter ones only spin. On a busy
  // machine a thread that only spins is preempted like any other CPU hog and
  // its waits run long; one that sleeps is scheduled again promptly. The end
  // is always found on the counter, so no wait is shorter than asked.
  void DelayMicroseconds(std::uint32_t microseconds, double speed) override;
  void DelayMicrosecondsSince(std::int64_t since, std::uint32_t microseconds, double speed) override;
  // Sleeps in slices of at most 20 ms towards one deadline, servicing the
  // window after each.
  void Sleep(std::uint32_t milliseconds, const suite::EventPump& pump) override;
  std::int64_t nowNanoseconds() override;

  static constexpr std::uint32_t kSleepFromUs = 1000;
  static constexpr std::int64_t kSpinLastNs = 300'000;

 private:
  void waitTicks(std::int64_t start, std::uint32_t microseconds, double speed);

  double mhz_;
};

}  // namespace quellor::isp
