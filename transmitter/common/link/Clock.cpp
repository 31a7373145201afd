#include "link/Clock.h"

#include <cmath>
#include <thread>

namespace tx {

SteadyClock::SteadyClock() : start_(std::chrono::steady_clock::now()) {}

double SteadyClock::seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void SteadyClock::idle(double) { std::this_thread::yield(); }

void SteadyClock::sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void VirtualClock::advance(double seconds) {
  if (seconds <= 0) return;
  // At least one nanosecond, so that a loop waiting for a tiny rest ends.
  nanoseconds_ += std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(seconds * 1e9)));
}

}  // namespace tx
