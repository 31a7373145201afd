#pragma once
// The serial-port face of the simulated programmer box: what the program
// writes reaches the box at once; a read takes a reply byte when one is due
// within the 100 ms read time-out (letting the clock run until then), or
// gives up after 100 ms.
#include "link/SerialPort.h"

namespace tx {
class Clock;
}

namespace tx::sim {

class ProgrammerSimulator;

class SimulatedSerialPort final : public SerialPort {
 public:
  SimulatedSerialPort(ProgrammerSimulator& box, Clock& clock) : box_(box), clock_(clock) {}

  bool purge() override;
  bool setDtr(bool high) override;
  bool write(const std::uint8_t* data, std::size_t size) override;
  std::optional<std::uint8_t> readByte() override;
  bool inputWaiting() override;

 private:
  ProgrammerSimulator& box_;
  Clock& clock_;
};

}  // namespace tx::sim
