#include "PosixSerialPort.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tx {
namespace {

constexpr auto kReadTimeout = std::chrono::milliseconds(100);

int openDevice(const QByteArray& path, int& error) {
  // Non-blocking only for the open itself, so that a line without carrier
  // cannot hang it.
  const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Not shared: TIOCEXCL keeps other openers out, the lock also keeps out a
  // second copy running with more rights.
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0 || ::ioctl(fd, TIOCEXCL) < 0) {
    error = errno;
    ::close(fd);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) < 0) {
    // Another process has the port locked: busy, as an exclusive tty is.
    error = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

void setLine(termios& tio) {
  cfmakeraw(&tio);
  cfsetispeed(&tio, B115200);
  cfsetospeed(&tio, B115200);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
  tio.c_cflag |= CS8 | CSTOPB | CREAD | CLOCAL;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
}

class SystemTtyControl final : public TtyControl {
 public:
  bool drain(int fd) override {
    while (::tcdrain(fd) != 0)
      if (errno != EINTR) return false;
    return true;
  }
  bool flush(int fd, Queue queue) override { return ::tcflush(fd, queue == Queue::Input ? TCIFLUSH : TCIOFLUSH) == 0; }
  bool setLine(int fd, Line line, bool high) override {
    int bits = line == Line::Dtr ? TIOCM_DTR : TIOCM_RTS;
    return ::ioctl(fd, high ? TIOCMBIS : TIOCMBIC, &bits) == 0;
  }
};

}  // namespace

TtyControl& systemTtyControl() {
  static SystemTtyControl control;
  return control;
}

PosixSerialPort::~PosixSerialPort() { close(); }

void PosixSerialPort::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::vector<PortSetupStep> PosixSerialPort::open(const QString& device) {
  close();
  device_ = device;
  std::vector<PortSetupStep> failed;
  openError_ = 0;
  fd_ = openDevice(device.toLocal8Bit(), openError_);
  if (fd_ < 0) failed.push_back(PortSetupStep::Open);

  termios tio{};
  const bool haveState = fd_ >= 0 && ::tcgetattr(fd_, &tio) == 0;
  if (!haveState) failed.push_back(PortSetupStep::GetState);
  if (haveState) setLine(tio);
  if (!haveState || ::tcsetattr(fd_, TCSANOW, &tio) != 0) failed.push_back(PortSetupStep::SetState);

  // The read time-out lives in the same termios block: read it back, then
  // set "return after one byte or 100 ms".
  termios timeouts{};
  const bool haveTimeouts = fd_ >= 0 && ::tcgetattr(fd_, &timeouts) == 0;
  if (!haveTimeouts) failed.push_back(PortSetupStep::GetTimeouts);
  if (haveTimeouts) {
    timeouts.c_cc[VMIN] = 0;
    timeouts.c_cc[VTIME] = 1;  // tenths of a second
  }
  if (!haveTimeouts || ::tcsetattr(fd_, TCSANOW, &timeouts) != 0) failed.push_back(PortSetupStep::SetTimeouts);

  // The open raised RTS along with DTR; the Windows programs kept it low for
  // the whole run. Not a set-up step with a message of its own: a
  // pseudo-terminal has no RTS.
  if (fd_ >= 0) tty_.setLine(fd_, TtyControl::Line::Rts, false);

  if (!purge()) failed.push_back(PortSetupStep::Purge);
  return failed;
}

bool PosixSerialPort::purge() {
  if (fd_ < 0) return false;
  const bool drained = tty_.drain(fd_);
  return tty_.flush(fd_, TtyControl::Queue::Both) && drained;
}

bool PosixSerialPort::purgeInput() { return fd_ >= 0 && tty_.flush(fd_, TtyControl::Queue::Input); }

bool PosixSerialPort::drain() { return fd_ >= 0 && tty_.drain(fd_); }

bool PosixSerialPort::setDtr(bool high) { return fd_ >= 0 && tty_.setLine(fd_, TtyControl::Line::Dtr, high); }

bool PosixSerialPort::write(const std::uint8_t* data, std::size_t size) {
  if (fd_ < 0) return false;
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool PosixSerialPort::inputWaiting() {
  // No port: nothing will ever come, so there is nothing to wait for either.
  if (fd_ < 0) return false;
  int count = 0;
  // A failed query says "do not know": read, and let the time-out pace it.
  if (::ioctl(fd_, FIONREAD, &count) != 0) return true;
  return count > 0;
}

std::optional<std::uint8_t> PosixSerialPort::readByte() {
  if (fd_ >= 0) {
    std::uint8_t b = 0;
    ssize_t n;
    do {
      n = ::read(fd_, &b, 1);
    } while (n < 0 && errno == EINTR);
    if (n == 1) return b;
    if (n == 0) return std::nullopt;  // the 100 ms time-out ran out
  }
  // No port, or the device went away: behave like a read that timed out, so
  // that reply waits keep their pace instead of spinning.
  std::this_thread::sleep_for(kReadTimeout);
  return std::nullopt;
}

}  // namespace tx
