#include "Clock.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace tx {

SteadyClock::SteadyClock() : start_(std::chrono::steady_clock::now()) {}

double SteadyClock::seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void SteadyClock::idle(double maxSeconds) {
  // Sleep in steps of at most 1 ms while more than the tail is left, so the
  // caller services its event queue often and leaves the processor to others;
  // poll the clock through the last 0.7 ms, where a sleep could overrun. A
  // thread woken from a short sleep is also scheduled sooner on a busy
  // machine than one that spins.
  constexpr double kTail = 0.0007;
  constexpr double kStep = 0.001;
  if (maxSeconds > kTail + 0.0001)
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(maxSeconds - kTail, kStep)));
}

void SteadyClock::sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void VirtualClock::advance(double seconds) {
  if (seconds <= 0) return;
  // At least one nanosecond, so that a loop waiting for a tiny rest ends.
  nanoseconds_ += std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(seconds * 1e9)));
}

}  // namespace tx
