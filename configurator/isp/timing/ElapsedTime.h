#pragma once
// The programming time of status panel 2: minutes and seconds, two digits
// each ("nn:ss"); like a time of day, the minutes count within the hour.
#include <QString>

#include <cstdint>

namespace quellor::isp {

QString formatElapsed(std::int64_t nanoseconds);

}  // namespace quellor::isp
