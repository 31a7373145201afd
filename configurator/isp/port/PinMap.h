#pragma once
// Connector pins 1 to 17 of the 25-pin parallel port mapped onto the three
// port registers. The table hides the inversions the port hardware applies
// (pins 1, 11, 14 and 17), so callers speak of levels at the connector:
// true = high.
#include "PortRegisters.h"

#include <array>
#include <cstdint>

namespace quellor::isp {

enum class PortRegister : std::uint8_t { Data, Status, Control };

struct PinSpec {
  std::uint8_t pin;
  PortRegister reg;
  std::uint8_t bit;
  bool inverted;  // the register bit is the complement of the connector level
  bool output;    // the port drives the pin
};

inline constexpr int kFirstPin = 1;
inline constexpr int kLastPin = 17;

// Row i describes pin i + 1.
const std::array<PinSpec, kLastPin>& pinTable();
// Throws std::out_of_range for pins outside 1..17.
const PinSpec& pinSpec(int pin);

// Pin access over one port's registers. The data pins are written as a
// whole byte, so the data register is kept in a shadow that LPTInit loads.
class LptPins {
 public:
  explicit LptPins(PortRegisters& registers) : registers_(registers) {}

  // Initial state of the port: control lines at rest (strobe, auto-feed and
  // select-in inactive, init high, output direction); the data lines keep
  // their levels and the shadow is loaded from the register.
  void init();

  bool getPin(int pin);
  // Raises std::invalid_argument for an input pin.
  void setPin(int pin, bool level);

  std::uint8_t dataShadow() const { return data_; }

  static constexpr std::uint8_t kControlAtRest = 0x04;

 private:
  PortRegisters& registers_;
  std::uint8_t data_ = 0;
  bool loaded_ = false;
};

}  // namespace quellor::isp
