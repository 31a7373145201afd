/*
 * Forwards open, close and ioctl unchanged to the POSIX functions. hostSystemCalls returns one
 * instance, created on first use and shared by every caller.
 */
#include "SystemCalls.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quellor::isp {
namespace {

class HostSystemCalls final : public SystemCalls {
 public:
  int open(const char* path, int flags) override { return ::open(path, flags); }
  int close(int fd) override { return ::close(fd); }
  int ioctl(int fd, unsigned long request, void* argument) override { return ::ioctl(fd, request, argument); }
};

}  // namespace

SystemCalls& hostSystemCalls() {
  static HostSystemCalls calls;
  return calls;
}

}  // namespace quellor::isp
