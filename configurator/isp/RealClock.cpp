#include "RealClock.h"

#include "CpuSpeed.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace quellor::isp {

std::int64_t RealClock::ReadTimeStamp() { return isp::ReadTimeStamp(); }

double RealClock::MeasureCpuMHz() { return isp::MeasureCpuMHz(); }

void RealClock::DelayMicroseconds(std::uint32_t microseconds, double speed) {
  isp::DelayMicroseconds(microseconds, speed);
}

void RealClock::Sleep(std::uint32_t milliseconds, const suite::EventPump& pump) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds * 1ms;
  for (auto now = steady_clock::now(); now < deadline; now = steady_clock::now()) {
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
