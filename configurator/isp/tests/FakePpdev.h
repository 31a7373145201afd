#pragma once
// The ppdev system calls over a model of the three port registers: what the
// ppdev side writes lands in the model, what it reads comes from it, and any
// call can be made to fail.
#include "SystemCalls.h"

#include <sys/ioctl.h>

#include <linux/ppdev.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quellor::isp::test {

class FakePpdev final : public SystemCalls {
 public:
  int open(const char* path, int) override {
    const auto it = openErrors.find(path);
    if (it != openErrors.end()) {
      errno = it->second;
      return -1;
    }
    opened.push_back(path);
    return nextFd++;
  }
  int close(int fd) override {
    closed.push_back(fd);
    return 0;
  }
  int ioctl(int, unsigned long request, void* argument) override {
    requests.push_back(request);
    if (request == failRequest) {
      errno = failErrno;
      return -1;
    }
    auto* byte = static_cast<unsigned char*>(argument);
    switch (request) {
      case PPRDATA: *byte = data; break;
      case PPWDATA: data = *byte; break;
      case PPRSTATUS: *byte = status; break;
      case PPRCONTROL: *byte = control; break;
      case PPWCONTROL: control = *byte; break;
      case PPDATADIR: direction = *static_cast<int*>(argument); break;
      default: break;
    }
    return 0;
  }

  int count(unsigned long request) const {
    int n = 0;
    for (unsigned long r : requests) n += r == request;
    return n;
  }

  // The register model.
  std::uint8_t data = 0;
  std::uint8_t status = 0;
  std::uint8_t control = 0;
  int direction = -1;

  std::map<std::string, int> openErrors;
  unsigned long failRequest = 0;
  int failErrno = EIO;
  std::vector<std::string> opened;
  std::vector<int> closed;
  std::vector<unsigned long> requests;
  int nextFd = 3;
};

}  // namespace quellor::isp::test
