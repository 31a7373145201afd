#pragma once
// A USB cable that could not be opened: the message ends with what the
// connection check says about the cables on this machine (none plugged in,
// no access and the udev rule to install, a kernel driver holding it).
#include <QString>

namespace quellor::isp {

QString withUsbCableAdvice(const QString& message);

}  // namespace quellor::isp
