/*
 * Maps connector pins onto bits of the data, status and control registers through a constant
 * table. LptPins reads or drives single pins through that table. Data pins go through a byte
 * shadow, control pins by reading the register back, and status pins are read-only.
 */
#include "PinMap.h"

#include <stdexcept>
#include <string>

namespace quellor::isp {

const std::array<PinSpec, kLastPin>& pinTable() {
  using R = PortRegister;
  static constexpr std::array<PinSpec, kLastPin> kPins = {{
      {1, R::Control, 0, true, true},    // -STROBE
      {2, R::Data, 0, false, true},      // D0
      {3, R::Data, 1, false, true},      // D1
      {4, R::Data, 2, false, true},      // D2
      {5, R::Data, 3, false, true},      // D3
      {6, R::Data, 4, false, true},      // D4
      {7, R::Data, 5, false, true},      // D5
      {8, R::Data, 6, false, true},      // D6
      {9, R::Data, 7, false, true},      // D7
      {10, R::Status, 6, false, false},  // -ACK
      {11, R::Status, 7, true, false},   // BUSY
      {12, R::Status, 5, false, false},  // PAPER END
      {13, R::Status, 4, false, false},  // SELECT
      {14, R::Control, 1, true, true},   // -AUTOFEED
      {15, R::Status, 3, false, false},  // -ERROR
      {16, R::Control, 2, false, true},  // -INIT
      {17, R::Control, 3, true, true},   // -SELECT IN
  }};
  return kPins;
}

const PinSpec& pinSpec(int pin) {
  if (pin < kFirstPin || pin > kLastPin)
    throw std::out_of_range("parallel port pin " + std::to_string(pin) + " is not 1..17");
  return pinTable()[static_cast<std::size_t>(pin - 1)];
}

void LptPins::init() {
  registers_.writeControl(kControlAtRest);
  data_ = registers_.readData();
  loaded_ = true;
}

bool LptPins::getPin(int pin) {
  const PinSpec& spec = pinSpec(pin);
  std::uint8_t value = 0;
  switch (spec.reg) {
    case PortRegister::Data: value = registers_.readData(); break;
    case PortRegister::Status: value = registers_.readStatus(); break;
    case PortRegister::Control: value = registers_.readControl(); break;
  }
  const bool bit = (value >> spec.bit) & 1u;
  // The inversion is undone by comparison: pin 11 (BUSY, status bit 7, inverted) reads false when
  // the status byte is 0x80.
  return bit != spec.inverted;
}

void LptPins::setPin(int pin, bool level) {
  const PinSpec& spec = pinSpec(pin);
  if (!spec.output) throw std::invalid_argument("parallel port pin " + std::to_string(pin) + " is an input");
  const bool bit = level != spec.inverted;
  // For example, pin 5 (data bit 3) gives mask 0x08.
  const auto mask = static_cast<std::uint8_t>(1u << spec.bit);
  if (spec.reg == PortRegister::Data) {
    // Loaded lazily when init was not called, so writing one data pin keeps the other seven as the
    // port holds them.
    if (!loaded_) {
      data_ = registers_.readData();
      loaded_ = true;
    }
    const auto next = static_cast<std::uint8_t>(bit ? (data_ | mask) : (data_ & ~mask));
    registers_.writeData(next);
    data_ = next;  // only once the port has taken it
  } else {
    // Control pins are a read-modify-write on the live register: setPin(1, true) clears bit 0
    // because pin 1 is inverted.
    const std::uint8_t control = registers_.readControl();
    registers_.writeControl(static_cast<std::uint8_t>(bit ? (control | mask) : (control & ~mask)));
  }
}

}  // namespace quellor::isp
