#pragma once
// The clock of the program: the processor's counter and the system sleep.
#include "Clock.h"

namespace quellor::isp {

class RealClock final : public Clock {
 public:
  std::int64_t ReadTimeStamp() override;
  double MeasureCpuMHz() override;
  void DelayMicroseconds(std::uint32_t microseconds, double speed) override;
  // Sleeps in slices of at most 20 ms towards one deadline, servicing the
  // window after each.
  void Sleep(std::uint32_t milliseconds, const suite::EventPump& pump) override;
  std::int64_t nowNanoseconds() override;
};

}  // namespace quellor::isp
