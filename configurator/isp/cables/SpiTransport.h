#pragma once
// The parallel-port transport: each instruction byte shifted through the
// bit-banged SPI master, a read position shifted in with ReadByte.
#include "IspTransport.h"
#include "SPI.h"

namespace quellor::isp {

class SpiTransport final : public IspTransport {
 public:
  explicit SpiTransport(TSPI& spi) : spi_(spi) {}

  void setReset(bool level) override { spi_.SetReset(level); }
  void setSck(bool level) override { spi_.SetSck(level); }
  void delay(std::uint32_t microseconds) override { spi_.Delay(microseconds); }
  SpiAnswer transfer(const SpiInstruction& instruction) override;

 private:
  TSPI& spi_;
};

}  // namespace quellor::isp
