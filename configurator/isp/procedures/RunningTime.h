#pragma once
// The elapsed-time panel while a run goes on: "00:00" when the run starts,
// then the time "nn:ss" each time another whole second has passed. It reads
// the run's clock whenever it is told to (on every progress step and in
// every wait), so it keeps counting where the window is not serviced and
// counts virtual time where the clock is virtual.
#include "Clock.h"
#include "ProgrammingView.h"

#include <cstdint>

namespace quellor::isp {

class RunningTime {
 public:
  RunningTime(Clock& clock, ProgrammingView& view) : clock_(clock), view_(view) {}

  // Notes the start and shows "00:00".
  void start();
  // Shows the time when its whole seconds have changed; nothing when no run
  // is being timed.
  void tick();
  // Ends the timing; later ticks show nothing.
  void stop() { running_ = false; }
  // Nanoseconds since start().
  std::int64_t elapsedNanoseconds() const;

 private:
  Clock& clock_;
  ProgrammingView& view_;
  std::int64_t start_ = 0;
  std::int64_t shownSeconds_ = 0;
  bool running_ = false;
};

}  // namespace quellor::isp
