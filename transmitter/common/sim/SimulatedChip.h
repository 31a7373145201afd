#pragma once
// A transmitter chip in the simulated programmer's socket. The box passes on
// control-line words, SPI bytes (page-mode chip) and byte-programming steps
// (byte-mode chip); each chip reacts to the ones its kind understands.
#include "FlashMemory.h"

#include <cstdint>

namespace tx::sim {

class SimulatedChip {
 public:
  virtual ~SimulatedChip() = default;
  // The programmer was reset (DTR): control lines back to their idle state.
  virtual void programmerReset() = 0;
  virtual void controlWord(std::uint8_t word, double now) = 0;
  // One SPI byte transfer into the chip.
  virtual void clockIn(std::uint8_t value, double now) { (void)value, (void)now; }
  // The byte the chip puts on its output for the next transfer.
  virtual std::uint8_t presented() const { return 0xFF; }
  // Programs the byte at the current address, moves on, returns the cell read back.
  virtual std::uint8_t programNext(std::uint8_t value, double now) {
    (void)value, (void)now;
    return 0xFF;
  }

  FlashMemory& flash() { return flash_; }
  const FlashMemory& flash() const { return flash_; }

 protected:
  FlashMemory flash_;
};

}  // namespace tx::sim
