/*
 * Simulates the parallel port registers and the cable wiring on top of pin levels, with stuck pins
 * overriding wiring. Every register access passes through access, which carries out the injected
 * unplug. Writes to data or stuck pins pass SCK, MOSI and RESET on to the attached chip.
 */
#include "VirtualPort.h"

#include "PortError.h"

#include <stdexcept>

namespace quellor::isp {

void VirtualPort::access() {
  // Each register access counts, including ones that then fail.
  ++accesses_;
  // With failAfter(2), accesses one and two pass (2 to 1, then 1 to 0) and the third unplugs and
  // throws. A negative count never reaches zero. The chip is told once that its lines were
  // released.
  if (failAfter_ == 0 && !unplugged_) {
    unplugged_ = true;
    if (chip_ && cable_) chip_->linesReleased(clock_.nowNanoseconds());
  }
  if (failAfter_ > 0) --failAfter_;
  if (unplugged_)
    throw PortError(QStringLiteral("Ошибка обмена с LPT портом 0378H:\rустройство отключено."));
}

bool VirtualPort::pinLevel(int pin) const {
  if (pin < 1 || pin > 17) throw std::out_of_range("parallel port pin out of range");
  // A stuck pin overrides both the registers and the cable.
  if (stuck_[pin]) return *stuck_[pin];
  if (pin >= 2 && pin <= 9) return (data_ >> (pin - 2)) & 1u;
  switch (pin) {
    // Control bits 0, 1 and 3 are inverted at the connector and bit 2 is not.
    case 1: return !(control_ & 0x01);
    case 14: return !(control_ & 0x02);
    case 16: return (control_ & 0x04) != 0;
    case 17: return !(control_ & 0x08);
    case 10: return cable_ && chip_ ? chip_->miso() : true;
    // The cable loops data bits 0 and 1 back to pins 11 and 12.
    case 11: return cable_ ? pinLevel(2) : true;
    case 12: return cable_ ? pinLevel(3) : true;
    default: return true;  // 13, 15: pulled up
  }
}

std::uint8_t VirtualPort::readData() {
  access();
  std::uint8_t value = 0;
  for (int pin = 2; pin <= 9; ++pin)
    if (pinLevel(pin)) value |= static_cast<std::uint8_t>(1u << (pin - 2));
  // While the data lines are held, every bit reads high whatever was written.
  if (clock_.nowNanoseconds() < dataHeldUntil_) value = 0xFF;
  return value;
}

void VirtualPort::writeData(std::uint8_t value) {
  access();
  data_ = value;
  driveChip();
}

std::uint8_t VirtualPort::readStatus() {
  access();
  // This gives the same result as the general path below. Pin 12 follows data bit 1, and pin 11
  // follows data bit 0, inverted into bit 7. Pins 13 and 15 are pulled up.
  if (stuckCount_ == 0) {  // the common case, without the general pin levels
    const bool miso = cable_ && chip_ ? chip_->miso() : true;
    const bool senseA = cable_ ? (data_ & 0x01) != 0 : true;
    const bool senseB = cable_ ? (data_ & 0x02) != 0 : true;
    return static_cast<std::uint8_t>(0x1F | (senseB ? 0x20 : 0) | (miso ? 0x40 : 0) | (senseA ? 0 : 0x80));
  }
  std::uint8_t status = 0x07;  // the unused low bits read high
  if (pinLevel(15)) status |= 0x08;
  if (pinLevel(13)) status |= 0x10;
  if (pinLevel(12)) status |= 0x20;
  if (pinLevel(10)) status |= 0x40;
  if (!pinLevel(11)) status |= 0x80;  // BUSY is inverted by the port
  return status;
}

std::uint8_t VirtualPort::readControl() {
  access();
  return control_;
}

void VirtualPort::writeControl(std::uint8_t value) {
  access();
  control_ = value;
}

void VirtualPort::attachChip(ChipSimulator* chip) {
  chip_ = chip;
  // The chip starts from the present SCK (pin 6) and RESET (pin 9) levels.
  if (chip_) chip_->powerUp(pinLevel(6), pinLevel(9), clock_.nowNanoseconds());
}

void VirtualPort::driveChip() {
  if (!chip_ || !cable_) return;
  // Data bits 4, 5 and 7 are pins 6, 7 and 9.
  if (stuckCount_ == 0) chip_->drive((data_ & 0x10) != 0, (data_ & 0x20) != 0, (data_ & 0x80) != 0, now_);
  else chip_->drive(pinLevel(6), pinLevel(7), pinLevel(9), now_);
}

void VirtualPort::stickPin(int pin, bool level) {
  if (pin < 1 || pin > 17) throw std::out_of_range("parallel port pin out of range");
  // Only the first stick of a pin is counted, so stuckCount_ stays equal to the number of stuck
  // pins.
  if (!stuck_[pin]) ++stuckCount_;
  stuck_[pin] = level;
  driveChip();
}

void VirtualPort::releasePin(int pin) {
  if (pin < 1 || pin > 17) throw std::out_of_range("parallel port pin out of range");
  if (stuck_[pin]) --stuckCount_;
  stuck_[pin].reset();
  driveChip();
}

}  // namespace quellor::isp
