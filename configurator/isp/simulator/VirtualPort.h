#pragma once
// A parallel port in memory, with what hangs on its connector: the
// programming cable (pins 2 and 3 looped back to pins 11 and 12; SCK, MOSI
// and RESET on pins 6, 7 and 9 to the chip, the chip's MISO on pin 10) and
// optionally a simulated chip. Its registers behave like the hardware's,
// inversions included; unconnected inputs read high. Faults can be injected:
// stuck pins, data lines held high by "the system", and an unplugged port.
#include "ChipSimulator.h"
#include "Clock.h"
#include "PortRegisters.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quellor::isp {

class VirtualPort final : public PortRegisters {
 public:
  static constexpr std::uint16_t kBaseAddress = 0x378;

  explicit VirtualPort(Clock& clock) : clock_(clock), now_([this] { return clock_.nowNanoseconds(); }) {}
  VirtualPort(const VirtualPort&) = delete;
  VirtualPort& operator=(const VirtualPort&) = delete;

  std::uint8_t readData() override;
  void writeData(std::uint8_t value) override;
  std::uint8_t readStatus() override;
  std::uint8_t readControl() override;
  void writeControl(std::uint8_t value) override;

  void setCablePresent(bool present) { cable_ = present; }
  bool cablePresent() const { return cable_; }
  // The chip on the cable (nullptr: none); it powers up with the present
  // line levels.
  void attachChip(ChipSimulator* chip);
  ChipSimulator* chip() const { return chip_; }

  // Level at a connector pin 1..17 as the outside world sees it.
  bool pinLevel(int pin) const;

  // --- Faults ------------------------------------------------------------------
  void stickPin(int pin, bool level);
  void releasePin(int pin);
  // Every register access after `operations` more raises PortError, as a
  // ppdev port does once its adapter is gone; negative: never.
  void failAfter(std::int64_t operations) { failAfter_ = operations; }
  bool unplugged() const { return unplugged_; }
  // The adapter is back, as a port starts: all data lines low.
  void replug() {
    unplugged_ = false;
    failAfter_ = -1;
    data_ = 0x00;
    control_ = 0x04;
    driveChip();
  }
  // The data lines read high until this virtual time (another driver still
  // using the port).
  void holdDataLinesHighUntil(std::int64_t nanoseconds) { dataHeldUntil_ = nanoseconds; }

  std::uint64_t accesses() const { return accesses_; }

 private:
  void access();
  void driveChip();

  Clock& clock_;
  ChipSimulator::TimeSource now_;
  std::uint8_t data_ = 0x00;
  std::uint8_t control_ = 0x04;
  bool cable_ = true;
  ChipSimulator* chip_ = nullptr;
  std::array<std::optional<bool>, 18> stuck_{};
  int stuckCount_ = 0;
  std::int64_t failAfter_ = -1;
  bool unplugged_ = false;
  std::int64_t dataHeldUntil_ = 0;
  std::uint64_t accesses_ = 0;
};

}  // namespace quellor::isp
