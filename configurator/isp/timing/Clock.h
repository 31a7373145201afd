#pragma once
// Time as the programming code sees it: the counter the microsecond waits
// spin on, the clock figure, the waits themselves, system sleeps and a
// monotonic time for elapsed times. RealClock uses the processor; the
// VirtualClock of the tests and of fast simulation advances instantly and
// records every wait.
#include "core/EventPump.h"

#include <cstdint>

namespace quellor::isp {

class Clock {
 public:
  virtual ~Clock() = default;

  // Current counter reading (time-stamp counter ticks).
  virtual std::int64_t ReadTimeStamp() = 0;
  // Counter ticks per microsecond (the processor clock in MHz).
  virtual double MeasureCpuMHz() = 0;
  // Returns once `microseconds` × `speed` counter ticks have passed; never
  // sooner. Does not service the window.
  virtual void DelayMicroseconds(std::uint32_t microseconds, double speed) = 0;
  // Returns once `microseconds` × `speed` counter ticks have passed since the
  // counter read `since` (a ReadTimeStamp taken right after the line change
  // the wait is counted from); never sooner. The time spent between that
  // reading and this call is part of the wait instead of being added to it.
  // Clocks whose time does not run between calls wait from the call.
  virtual void DelayMicrosecondsSince(std::int64_t since, std::uint32_t microseconds, double speed) {
    static_cast<void>(since);
    DelayMicroseconds(microseconds, speed);
  }
  // A system sleep of at least `milliseconds`; the window is serviced while
  // it lasts.
  virtual void Sleep(std::uint32_t milliseconds, const suite::EventPump& pump) = 0;
  // Monotonic nanoseconds.
  virtual std::int64_t nowNanoseconds() = 0;
};

}  // namespace quellor::isp
