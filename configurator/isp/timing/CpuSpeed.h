#pragma once
// Busy-wait timing on the processor's time-stamp counter, calibrated once
// against the millisecond tick count.
#include "Priority.h"

#include <QLocale>
#include <QString>

#include <chrono>
#include <cstdint>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace quellor::isp {

// The time-stamp counter on x86-64; elsewhere a monotonic nanosecond count.
// Inline: the waits spin on it, and a call per reading would lengthen every
// wait's last turn.
inline std::int64_t ReadTimeStamp() {
#if defined(__x86_64__)
  return static_cast<std::int64_t>(__rdtsc());
#else
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
#endif
}

// Spins until microseconds × speed counter ticks have passed (rounded to the
// nearest tick). 0 returns at once. Never yields.
void DelayMicroseconds(std::uint32_t microseconds, double speed);

// What the measurement reads: a millisecond tick count and the counter.
class CalibrationSource {
 public:
  virtual ~CalibrationSource() = default;
  virtual std::int64_t tickCountMs() = 0;
  virtual std::int64_t timeStamp() = 0;
};

CalibrationSource& hostCalibrationSource();

// Counter ticks per microsecond: with the priority raised, let just over
// 500 ms settle, then count the ticks of just over one second. The result
// overstates the clock slightly, so delays come out a little long, never
// short. Takes about 1.5 s; both priorities are always restored.
double MeasureCpuMHz(CalibrationSource& source, PriorityControl& priority);
double MeasureCpuMHz();

// The clock figure of the status bar: two decimals with the locale's decimal
// separator, no grouping, then " МГц" ("800.00 МГц").
QString formatCpuMHz(double mhz, const QLocale& locale = QLocale::system());

}  // namespace quellor::isp
