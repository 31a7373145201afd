#pragma once
// A 4 KB AT89C2051-family chip that the programmer box programs one byte at a
// time. The box's control words drive the chip's programming lines: 0x33 then
// 0x13 starts the erase pulse, which erases the chip when it lasts the erase
// time before the next word; 0xA7 then 0x67 puts the chip into byte
// programming at address 0. Each programmed byte moves the address on by one.
#include "SimulatedChip.h"

namespace tx::sim {

class ByteModeChip final : public SimulatedChip {
 public:
  explicit ByteModeChip(double eraseSeconds = 0.009) : eraseSeconds_(eraseSeconds) {}

  void programmerReset() override;
  void controlWord(std::uint8_t word, double now) override;
  std::uint8_t programNext(std::uint8_t value, double now) override;

  int address() const { return address_; }
  bool programmingReady() const { return ready_; }

 private:
  double eraseSeconds_;
  std::uint8_t lastWord_ = 0;
  bool erasing_ = false;
  double eraseStart_ = 0;
  bool ready_ = false;
  int address_ = 0;
};

}  // namespace tx::sim
