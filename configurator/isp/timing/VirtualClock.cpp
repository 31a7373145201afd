/*
 * Virtual time lives only in ticks_. A delay adds microseconds × speed ticks, a sleep adds
 * milliseconds at the mhz_ rate, and advanceNanoseconds adds ticks without recording anything.
 * nowNanoseconds converts ticks back at mhz_, and each recorded event takes the time from before
 * its own wait.
 */
#include "VirtualClock.h"

#include <cmath>

namespace quellor::isp {

double VirtualClock::MeasureCpuMHz() {
  // Measuring takes no virtual time and reports the rate set at construction.
  events_.push_back({ClockEvent::Kind::Measure, 0, 0.0, nowNanoseconds()});
  return mhz_;
}

void VirtualClock::DelayMicroseconds(std::uint32_t microseconds, double speed) {
  ++delayCount_;
  delayedUs_ += microseconds;
  if (microseconds >= recordFrom_)
    events_.push_back({ClockEvent::Kind::Delay, microseconds, speed, nowNanoseconds()});
  // Example: 10 µs at speed 1000 add 10,000 ticks, which is 10,000 ns at the default 1000 MHz.
  ticks_ += static_cast<std::int64_t>(std::llround(static_cast<double>(microseconds) * speed));
}

void VirtualClock::Sleep(std::uint32_t milliseconds, const suite::EventPump& pump) {
  sleptMs_ += milliseconds;
  events_.push_back({ClockEvent::Kind::Sleep, milliseconds, 0.0, nowNanoseconds()});
  // A sleep has no speed of its own, so it advances at the counter rate: 2 ms at 1000 MHz add
  // 2,000,000 ticks.
  ticks_ += static_cast<std::int64_t>(std::llround(milliseconds * 1000.0 * mhz_));
  suite::pumpEvents(pump);
}

std::int64_t VirtualClock::nowNanoseconds() {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(ticks_) * 1000.0 / mhz_));
}

void VirtualClock::advanceNanoseconds(std::int64_t ns) {
  ticks_ += static_cast<std::int64_t>(std::llround(static_cast<double>(ns) * mhz_ / 1000.0));
}

}  // namespace quellor::isp
