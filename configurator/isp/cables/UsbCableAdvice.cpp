/*
 * Appends the connection check's advice on a new line, or returns the message unchanged when there
 * is none.
 */
#include "UsbCableAdvice.h"

#include "RouteAdvice.h"

namespace quellor::isp {

QString withUsbCableAdvice(const QString& message) {
  const QString advice = suite::connection::usbCableAdvice();
  return advice.isEmpty() ? message : message + QLatin1Char('\r') + advice;
}

}  // namespace quellor::isp
