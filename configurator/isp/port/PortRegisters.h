#pragma once
// The three registers of a PC parallel port as the hardware presents them,
// inversions included: data (pins 2-9), status (pins 10-13, 15) and control
// (pins 1, 14, 16, 17). Implemented by ppdev for a real port and by the
// virtual port of the simulator. Every call may raise PortError.
#include <cstdint>

namespace quellor::isp {

class PortRegisters {
 public:
  virtual ~PortRegisters() = default;
  virtual std::uint8_t readData() = 0;
  virtual void writeData(std::uint8_t value) = 0;
  virtual std::uint8_t readStatus() = 0;
  virtual std::uint8_t readControl() = 0;
  virtual void writeControl(std::uint8_t value) = 0;
};

}  // namespace quellor::isp
