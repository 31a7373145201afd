// The test bed wrapper itself: a program's open, ioctl, read and write of an
// emulated node reach the handler, memory goes both ways, sysfs attributes
// read as written, and a removed device is gone.
#include "Testbed.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

using suite::testbed::DeviceCall;
using suite::testbed::DeviceHandler;
using suite::testbed::Testbed;

constexpr unsigned long kDouble = _IOWR('E', 1, int);

// Doubles the int it is given; reads give "pong"; counts what is written.
class EchoDevice final : public DeviceHandler {
 public:
  std::atomic<int> written{0};
  std::atomic<int> opens{0};

 protected:
  void ioctl(DeviceCall& call) override {
    if (call.request() != kDouble) return call.complete(-1, ENOTTY);
    auto bytes = call.memory(sizeof(int));
    int v = 0;
    std::memcpy(&v, bytes.data(), sizeof v);
    v *= 2;
    std::memcpy(bytes.data(), &v, sizeof v);
    call.complete(0);
  }
  void read(DeviceCall& call) override {
    auto buffer = call.buffer();
    const char text[] = "pong";
    const std::size_t n = std::min(buffer.size(), sizeof text - 1);
    std::memcpy(buffer.data(), text, n);
    call.complete(static_cast<long>(n));
  }
  void write(DeviceCall& call) override {
    written += static_cast<int>(call.buffer().size());
    call.complete(static_cast<long>(call.buffer().size()));
  }
  void opened() override { ++opens; }
};

TEST(Testbed, CallsOnAnEmulatedNodeReachItsHandler) {
  Testbed bed;
  bed.add("P: /devices/emu0\nE: SUBSYSTEM=emu\nN: emu0\nA: label=bench\n");
  EchoDevice device;
  bed.attach("/dev/emu0", device);

  QFile label("/sys/devices/emu0/label");
  ASSERT_TRUE(label.open(QIODevice::ReadOnly));
  EXPECT_EQ(label.readAll(), "bench");

  const int fd = ::open("/dev/emu0", O_RDWR);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  int v = 21;
  EXPECT_EQ(::ioctl(fd, kDouble, &v), 0);
  EXPECT_EQ(v, 42);
  EXPECT_EQ(::ioctl(fd, _IO('E', 2)), -1);
  EXPECT_EQ(errno, ENOTTY);
  char buffer[16] = {};
  EXPECT_EQ(::read(fd, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "pong");
  EXPECT_EQ(::write(fd, "abc", 3), 3);
  EXPECT_EQ(device.written, 3);
  EXPECT_EQ(device.opens, 1);

  // Unplugged: the open descriptor fails, and the node is gone.
  bed.unplug("/sys/devices/emu0", "/dev/emu0", device);
  EXPECT_EQ(::ioctl(fd, kDouble, &v), -1);
  EXPECT_EQ(errno, ENODEV);
  ::close(fd);
  EXPECT_LT(::open("/dev/emu0", O_RDWR), 0);
  EXPECT_FALSE(QFile::exists("/sys/devices/emu0/label"));
}

}  // namespace
