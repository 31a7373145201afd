#pragma once
// The few system calls the ppdev side makes, behind an interface so that
// tests can make any of them fail.
#include <cerrno>

namespace quellor::isp {

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  // Return values and errno as the C functions give them.
  virtual int open(const char* path, int flags) = 0;
  virtual int close(int fd) = 0;
  virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
};

// The real ones.
SystemCalls& hostSystemCalls();

}  // namespace quellor::isp
