/*
 * Clock used for real programming. DelayMicroseconds counts from the current counter reading and
 * DelayMicrosecondsSince from a given one; both go through waitTicks. mhz_ comes from the
 * constructor or MeasureCpuMHz; while it is 0, every wait only spins. Sleep and nowNanoseconds use
 * the steady clock instead of the counter.
 */
#include "RealClock.h"

#include "CpuSpeed.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <thread>

namespace quellor::isp {

std::int64_t RealClock::ReadTimeStamp() { return isp::ReadTimeStamp(); }

double RealClock::MeasureCpuMHz() {
  mhz_ = isp::MeasureCpuMHz();
  return mhz_;
}

void RealClock::DelayMicroseconds(std::uint32_t microseconds, double speed) {
  waitTicks(isp::ReadTimeStamp(), microseconds, speed);
}

void RealClock::DelayMicrosecondsSince(std::int64_t since, std::uint32_t microseconds, double speed) {
  waitTicks(since, microseconds, speed);
}

void RealClock::waitTicks(std::int64_t start, std::uint32_t microseconds, double speed) {
  const auto ticks = static_cast<std::int64_t>(std::llround(static_cast<double>(microseconds) * speed));
  // The sleep needs a known rate to turn ticks into nanoseconds; until then even long waits only
  // spin.
  if (mhz_ > 0.0 && microseconds >= kSleepFromUs) {
    // The measured figure overstates the counter rate a little, so this
    // sleep is, if anything, short; the spin below finds the real end.
    const std::int64_t left = ticks - (isp::ReadTimeStamp() - start);
    // Example: speed 3000 and 5000 µs give 15,000,000 ticks; with 300,000 ticks already gone,
    // 14,700,000 remain. At mhz_ 3000 that is 4,900,000 ns, minus 300,000 ns kept for spinning, so
    // it sleeps 4,600,000 ns.
    const auto sleepNs = static_cast<std::int64_t>(static_cast<double>(left) / mhz_ * 1000.0) - kSpinLastNs;
    // If `since` is far enough in the past, nothing is left to sleep and only the spin remains.
    if (sleepNs > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(sleepNs));
  }
  while (isp::ReadTimeStamp() - start < ticks) {
  }
}

void RealClock::Sleep(std::uint32_t milliseconds, const suite::EventPump& pump) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds * 1ms;
  // A zero-length sleep never enters the loop, so the window is not serviced.
  for (auto now = steady_clock::now(); now < deadline; now = steady_clock::now()) {
    // Each slice ends 20 ms later or at the deadline, whichever comes first, so the window is
    // serviced at least that often.
    std::this_thread::sleep_until(std::min(deadline, now + 20ms));
    suite::pumpEvents(pump);
  }
}

std::int64_t RealClock::nowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace quellor::isp
