/*
 * Passes each byte written to the simulated adapter to the chip simulator as SCK, MOSI and RESET
 * levels. The byte read back is built from the output levels, inputs reading high, and the chip's
 * MISO.
 */
#include "SimulatedFtdiPort.h"

#include "PortError.h"
#include "UsbCableTexts.h"

#include <utility>

namespace quellor::isp {

SimulatedFtdiPort::SimulatedFtdiPort(Clock& clock, SimulatedTarget target, UsbSimulation simulation, FtdiPinMap pins)
    : device_(clock, std::move(target), simulation, QStringLiteral("FT232R/FT232H")), pins_(pins) {}

void SimulatedFtdiPort::open(std::uint8_t outputMask) {
  device_.open();
  outputMask_ = outputMask;
  open_ = true;
  // All outputs start low as soon as the port opens.
  apply(0);
}

void SimulatedFtdiPort::close() noexcept {
  if (!open_) return;
  open_ = false;
  if (ChipSimulator* chip = device_.chip()) chip->linesReleased(device_.now());
}

std::uint8_t SimulatedFtdiPort::pins() {
  // Example: mask 0x0B with levels 0x01 reads 0xF5 before MISO is applied.
  std::uint8_t value = static_cast<std::uint8_t>(~outputMask_ | (levels_ & outputMask_));
  const ChipSimulator* chip = device_.chip();
  if (chip && !chip->miso()) value = static_cast<std::uint8_t>(value & ~(1u << pins_.miso));
  return value;
}

void SimulatedFtdiPort::apply(std::uint8_t levels) {
  levels_ = static_cast<std::uint8_t>(levels & outputMask_);
  if (ChipSimulator* chip = device_.chip()) {
    auto level = [&](std::uint8_t pin) { return ((levels_ >> pin) & 1u) != 0; };
    chip->drive(level(pins_.sck), level(pins_.mosi), level(pins_.reset), [this] { return device_.now(); });
  }
}

std::size_t SimulatedFtdiPort::exchange(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) {
  if (!open_) throw PortError(text::kUsbCableGone.arg(QStringLiteral("FT232R/FT232H")));
  const bool whole = device_.beginTransfer();
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Each input byte is sampled before its output byte is applied, so in[i] shows the lines after
    // out[i - 1]. in must hold at least out.size() bytes.
    in[i] = pins();
    apply(out[i]);
  }
  // A cut-short transfer reports half the bytes, though all were exchanged.
  return whole ? out.size() : out.size() / 2;
}

}  // namespace quellor::isp
