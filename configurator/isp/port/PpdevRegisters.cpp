#include "PpdevRegisters.h"

#include "PortError.h"
#include "RouteAdvice.h"

#include <QtGlobal>

#include <fcntl.h>
#include <sys/ioctl.h>

#include <linux/parport.h>
#include <linux/ppdev.h>

#include <cerrno>
#include <cstring>

namespace quellor::isp {

QString portIoErrorText(const QString& devicePath, const char* operation, int error) {
  QString text = QStringLiteral("Ошибка обмена с LPT портом %1 (%2):\r%3")
                     .arg(devicePath, QString::fromLatin1(operation), QString::fromLocal8Bit(std::strerror(error)));
  // What the user can do about it, in the connection check's words: another
  // owner (a printer driver such as lp keeps its port registered), a port that
  // has left the system (adapter pulled out, parport driver unloaded), no access.
  if (const QString advice = suite::connection::routeAdvice(suite::connection::RouteKind::ParallelPort, devicePath, error);
      !advice.isEmpty())
    text += QLatin1Char('\r') + advice;
  return text;
}

PpdevRegisters::PpdevRegisters(const QString& devicePath, SystemCalls& calls)
    : path_(devicePath), calls_(calls) {
  const QByteArray path = devicePath.toLocal8Bit();
  fd_ = calls_.open(path.constData(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) fail("open", errno);
  try {
    // Exclusive: no other parport driver may touch the lines while we own them.
    call(PPEXCL, nullptr, "PPEXCL");
    call(PPCLAIM, nullptr, "PPCLAIM");
    claimed_ = true;
    int forward = 0;  // the data lines drive the cable
    call(PPDATADIR, &forward, "PPDATADIR");
  } catch (...) {
    if (claimed_ && calls_.ioctl(fd_, PPRELEASE, nullptr) < 0)
      qWarning("ppdev: PPRELEASE of %s failed: %s", path.constData(), std::strerror(errno));
    if (calls_.close(fd_) < 0) qWarning("ppdev: close of %s failed: %s", path.constData(), std::strerror(errno));
    throw;
  }
}

PpdevRegisters::~PpdevRegisters() {
  // A destructor cannot report to the caller; failures are logged.
  const QByteArray path = path_.toLocal8Bit();
  if (claimed_ && calls_.ioctl(fd_, PPRELEASE, nullptr) < 0)
    qWarning("ppdev: PPRELEASE of %s failed: %s", path.constData(), std::strerror(errno));
  if (calls_.close(fd_) < 0) qWarning("ppdev: close of %s failed: %s", path.constData(), std::strerror(errno));
}

void PpdevRegisters::fail(const char* what, int error) const { throw PortError(portIoErrorText(path_, what, error)); }

void PpdevRegisters::call(unsigned long request, void* argument, const char* what) {
  if (calls_.ioctl(fd_, request, argument) < 0) fail(what, errno);
}

std::uint8_t PpdevRegisters::readData() {
  unsigned char value = 0;
  call(PPRDATA, &value, "PPRDATA");
  return value;
}

void PpdevRegisters::writeData(std::uint8_t value) {
  unsigned char byte = value;
  call(PPWDATA, &byte, "PPWDATA");
}

std::uint8_t PpdevRegisters::readStatus() {
  unsigned char value = 0;
  call(PPRSTATUS, &value, "PPRSTATUS");
  return value;
}

std::uint8_t PpdevRegisters::readControl() {
  unsigned char value = 0;
  call(PPRCONTROL, &value, "PPRCONTROL");
  return value;
}

void PpdevRegisters::writeControl(std::uint8_t value) {
  unsigned char byte = value;
  call(PPWCONTROL, &byte, "PPWCONTROL");
}

}  // namespace quellor::isp
