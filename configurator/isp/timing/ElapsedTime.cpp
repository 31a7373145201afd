/*
 * Negative or zero nanoseconds show as "00:00"; 3,605 seconds show as "00:05" because the minutes
 * wrap at 60.
 */
#include "ElapsedTime.h"

namespace quellor::isp {

QString formatElapsed(std::int64_t nanoseconds) {
  const std::int64_t seconds = nanoseconds > 0 ? nanoseconds / 1'000'000'000 : 0;
  return QStringLiteral("%1:%2")
      .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace quellor::isp
