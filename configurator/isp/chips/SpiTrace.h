#pragma once
// A record of every instruction a programming run sends: its bytes on the
// wire (the byte read back marked) and the wait that followed it. The tool
// for finding out why a run failed.
#include "InstructionSet.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace quellor::isp {

struct TracedByte {
  std::uint8_t value;
  bool read;  // read back from the chip, not sent
};

class SpiTrace {
 public:
  virtual ~SpiTrace() = default;
  virtual void instruction(Operation operation, const std::vector<TracedByte>& bytes, std::uint32_t waitUs) = 0;
};

// "ProgrammingEnable AC 53 00 [53] wait 0 us": the operation, the bytes
// (those read back in brackets) and the wait in microseconds.
QString traceLine(Operation operation, const std::vector<TracedByte>& bytes, std::uint32_t waitUs);

const char* operationName(Operation operation);

}  // namespace quellor::isp
