#pragma once
// The transmitter programmers' time base: seconds since the program started
// on a high-resolution clock. Every wait is a polling loop that services the
// event queue; idle() is what such a loop does between two looks at the
// clock. The virtual clock lets tests run a whole write in virtual time.
#include <chrono>
#include <cstdint>

namespace tx {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double seconds() const = 0;
  // Called by a polling loop that still has up to maxSeconds to wait.
  virtual void idle(double maxSeconds) = 0;
  // Lets the given time pass (a blocking read's time-out, a device delay).
  virtual void sleep(double seconds) = 0;
};

// std::chrono::steady_clock, started when the object is made (once, at
// program start). idle() sleeps in short steps and polls through the last
// fraction of a millisecond, so that 1 ms steps stay 1 ms.
class SteadyClock final : public Clock {
 public:
  SteadyClock();
  double seconds() const override;
  void idle(double maxSeconds) override;
  void sleep(double seconds) override;

 private:
  std::chrono::steady_clock::time_point start_;
};

// Time that moves only when a wait or a read lets it: idle() jumps straight
// to the end of the wait. Kept in whole nanoseconds so that sums are exact.
class VirtualClock final : public Clock {
 public:
  double seconds() const override { return static_cast<double>(nanoseconds_) * 1e-9; }
  void idle(double maxSeconds) override { advance(maxSeconds); }
  void sleep(double seconds) override { advance(seconds); }
  void advance(double seconds);
  std::int64_t nanoseconds() const { return nanoseconds_; }

 private:
  std::int64_t nanoseconds_ = 0;
};

}  // namespace tx
