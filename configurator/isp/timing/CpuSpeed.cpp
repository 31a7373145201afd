/*
 * Busy-waits on the processor counter and measures its rate. MeasureCpuMHz raises the priority and
 * waits until the tick count passes 500 ms beyond its start. It then counts counter ticks until
 * the tick count passes 1000 ms beyond a new start, and treats that span as one million
 * microseconds. hostCalibrationSource feeds it steady-clock milliseconds and ReadTimeStamp.
 */
#include "CpuSpeed.h"

#include <chrono>
#include <cmath>

namespace quellor::isp {
namespace {

std::int64_t steadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class HostCalibrationSource final : public CalibrationSource {
 public:
  std::int64_t tickCountMs() override { return steadyNanoseconds() / 1'000'000; }
  std::int64_t timeStamp() override { return ReadTimeStamp(); }
};

}  // namespace

void DelayMicroseconds(std::uint32_t microseconds, double speed) {
  // Rounded to the nearest tick: 10 µs at speed 3000.5 gives 30005 ticks, and 0 µs gives 0, so the
  // loop exits at once.
  const auto ticks = static_cast<std::int64_t>(std::llround(static_cast<double>(microseconds) * speed));
  const std::int64_t start = ReadTimeStamp();
  while (ReadTimeStamp() - start < ticks) {
  }
}

CalibrationSource& hostCalibrationSource() {
  static HostCalibrationSource source;
  return source;
}

double MeasureCpuMHz(CalibrationSource& source, PriorityControl& priority) {
  const RaisedPriority raised(priority);
  const std::int64_t t0 = source.tickCountMs();
  while (source.tickCountMs() <= t0 + 500) {
  }
  const std::int64_t t1 = source.tickCountMs();
  const std::int64_t c0 = source.timeStamp();
  // The loop ends only once the tick count reaches t1 + 1001, so slightly more than a second is
  // counted.
  while (source.tickCountMs() <= t1 + 1000) {
  }
  const std::int64_t c1 = source.timeStamp();
  // Ticks divided by one million microseconds: 3,003,000,000 ticks give 3003.0.
  return static_cast<double>(c1 - c0) / 1'000'000.0;
}

double MeasureCpuMHz() { return MeasureCpuMHz(hostCalibrationSource(), hostPriorityControl()); }

QString formatCpuMHz(double mhz, const QLocale& locale) {
  QString text = QString::number(mhz, 'f', 2);
  // QString::number always writes '.', with no grouping, so only that one character needs
  // replacing.
  text.replace(QLatin1Char('.'), locale.decimalPoint());
  return text + QStringLiteral(" МГц");
}

}  // namespace quellor::isp
