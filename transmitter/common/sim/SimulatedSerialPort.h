#pragma once
// The serial-port face of the simulated programmer box, with the program's
// end of the line kept as a tty keeps it. A written byte waits in the output
// queue until the line has sent it (the box's lineByteSeconds per byte, one
// after the other; with 0 it goes at once) and reaches the box at that
// moment. Bytes from the box wait in the input queue until they are read.
// A flush drops both queues, so bytes the line has not sent yet never reach
// the box; a purge drains the output first, as PosixSerialPort does. A read
// lets the clock run until a byte arrives, or gives up after the 100 ms read
// time-out.
#include "SerialPort.h"

#include <deque>
#include <utility>

namespace tx {
class Clock;
}

namespace tx::sim {

class ProgrammerSimulator;

class SimulatedSerialPort final : public SerialPort {
 public:
  SimulatedSerialPort(ProgrammerSimulator& box, Clock& clock) : box_(box), clock_(clock) {}

  bool purge() override;  // drain(), then flush()
  bool purgeInput() override;
  bool drain() override;  // lets the clock run until the output queue has been sent
  // Drops both queues without draining (tcflush(TCIOFLUSH) alone).
  void flush();
  bool setDtr(bool high) override;
  bool write(const std::uint8_t* data, std::size_t size) override;
  std::optional<std::uint8_t> readByte() override;
  bool inputWaiting() override;

  // Written bytes the line has not sent yet.
  std::size_t outputQueued();

 private:
  // Hands the box each byte the line has sent by now, at the time it was
  // sent, and moves what the box has sent by now into the input queue.
  void update();
  // When the next byte reaches either end, if one is on its way.
  std::optional<double> nextArrival() const;

  ProgrammerSimulator& box_;
  Clock& clock_;
  std::deque<std::pair<double, std::uint8_t>> output_;  // (time it has been sent, byte)
  double lineFreeAt_ = 0;
  std::deque<std::uint8_t> input_;
};

}  // namespace tx::sim
