#pragma once
// A clock that advances only when it is told to wait, and records the waits:
// tests check every mandated wait in order, and a whole programming run
// takes milliseconds instead of minutes.
#include "Clock.h"

#include <cstdint>
#include <vector>

namespace quellor::isp {

struct ClockEvent {
  enum class Kind { Delay, Sleep, Measure };
  Kind kind;
  std::uint32_t amount;  // microseconds of a Delay, milliseconds of a Sleep
  double speed;          // ticks per microsecond of a Delay
  std::int64_t atNanoseconds;  // virtual time when the wait began
};

class VirtualClock final : public Clock {
 public:
  // mhz: the counter rate MeasureCpuMHz reports and the counter runs at.
  explicit VirtualClock(double mhz = 1000.0) : mhz_(mhz) {}

  std::int64_t ReadTimeStamp() override { return ticks_; }
  double MeasureCpuMHz() override;
  void DelayMicroseconds(std::uint32_t microseconds, double speed) override;
  void Sleep(std::uint32_t milliseconds, const suite::EventPump& pump) override;
  std::int64_t nowNanoseconds() override;

  // Moves time on without recording a wait (for tests).
  void advanceNanoseconds(std::int64_t ns);

  // Delays shorter than this are counted but not kept in events() (the SPI
  // half-periods of a whole run would fill memory).
  void setRecordingMinimum(std::uint32_t microseconds) { recordFrom_ = microseconds; }
  const std::vector<ClockEvent>& events() const { return events_; }
  void clearEvents() { events_.clear(); }

  std::uint64_t delayCount() const { return delayCount_; }
  // Sum of the microseconds asked for in DelayMicroseconds.
  std::uint64_t delayedMicroseconds() const { return delayedUs_; }
  std::uint64_t sleptMilliseconds() const { return sleptMs_; }

 private:
  double mhz_;
  std::int64_t ticks_ = 0;
  std::uint32_t recordFrom_ = 0;
  std::vector<ClockEvent> events_;
  std::uint64_t delayCount_ = 0;
  std::uint64_t delayedUs_ = 0;
  std::uint64_t sleptMs_ = 0;
};

}  // namespace quellor::isp
