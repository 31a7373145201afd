#pragma once
// TSPI: the SPI master bit-banged on the parallel port pins of the
// programming cable, and the claim of the port before a run.
#include "IspEnvironment.h"

#include <cstdint>

namespace quellor::isp {

class TSPI {
 public:
  // Measures the processor clock (about 1.5 s on real hardware).
  explicit TSPI(const IspEnvironment& environment);

  // Selects and initialises the port; on the first claim of the process,
  // waits until the data lines stay low. 0 ready, -1 failed with a message,
  // -2 an error was raised.
  std::int32_t ClaimPort(std::uint16_t port);

  void SetSck(bool level);
  void SetMosi(bool level);
  void SetReset(bool level);
  bool ReadMiso();

  // Most significant bit first; data goes out on the rising SCK edge.
  void WriteByte(std::uint8_t value);
  // Most significant bit first, sampled one half-period after the rising edge.
  std::uint8_t ReadByte();

  // A wait of the chip classes, timed with this master's clock speed.
  void Delay(std::uint32_t microseconds);

  const IspEnvironment& environment() const { return env_; }

  // Counter ticks per microsecond: the measured clock plus 10 %.
  double ClockSpeed = 0.0;
  // Microseconds inserted at each clock edge; the chip classes set it.
  std::int32_t HalfPeriod = 0;

  static constexpr int kClaimCountdown = 99;
  static constexpr int kClaimChecksEvery = 7;  // seconds between checks of the lines

 private:
  std::int32_t claim(std::uint16_t port);
  // Sets a clock or data line and reads the counter once the port has taken
  // the change: the half-period that follows is counted from that edge, so
  // the calls between the edge and the wait do not lengthen it.
  void edge(std::uint8_t pin, bool level);
  // Waits until a half-period has passed since the last edge.
  void halfPeriod();

  IspEnvironment env_;
  std::int64_t lastEdge_ = 0;
};

}  // namespace quellor::isp
