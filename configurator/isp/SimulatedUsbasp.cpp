#include "SimulatedUsbasp.h"

#include "PortError.h"
#include "UsbCableTexts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quellor::isp {

SimulatedUsbasp::SimulatedUsbasp(Clock& clock, SimulatedTarget target, UsbSimulation simulation)
    : device_(clock, std::move(target), simulation, QStringLiteral("USBasp")) {}

void SimulatedUsbasp::open() {
  device_.open();
  open_ = true;
}

void SimulatedUsbasp::close() noexcept {
  open_ = false;
  connected_ = false;
  if (ChipSimulator* chip = device_.chip()) chip->linesReleased(device_.now());
}

void SimulatedUsbasp::drive(bool sck, bool mosi) {
  // While connected the programmer holds RESET low.
  if (ChipSimulator* chip = device_.chip()) chip->drive(sck, mosi, false, [this] { return device_.now(); });
}

std::uint8_t SimulatedUsbasp::shift(std::uint8_t out) {
  std::uint8_t in = 0;
  for (int bit = 7; bit >= 0; --bit) {
    const bool mosi = ((out >> bit) & 1u) != 0;
    drive(false, mosi);
    drive(true, mosi);
    const ChipSimulator* chip = device_.chip();
    in = static_cast<std::uint8_t>((in << 1) | (!chip || chip->miso() ? 1 : 0));
  }
  drive(false, false);
  return in;
}

std::size_t SimulatedUsbasp::request(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                     std::span<std::uint8_t> answer) {
  if (!open_) throw PortError(text::kUsbCableGone.arg(QStringLiteral("USBasp")));
  const bool whole = device_.beginTransfer();
  std::array<std::uint8_t, 4> reply{};
  std::size_t length = 0;
  switch (request) {
    case usbasp::kConnect:
      connected_ = true;
      drive(false, false);
      break;
    case usbasp::kDisconnect:
      connected_ = false;
      if (ChipSimulator* chip = device_.chip()) chip->linesReleased(device_.now());
      break;
    case usbasp::kTransmit: {
      const std::array<std::uint8_t, 4> out{static_cast<std::uint8_t>(value & 0xFF),
                                            static_cast<std::uint8_t>(value >> 8),
                                            static_cast<std::uint8_t>(index & 0xFF),
                                            static_cast<std::uint8_t>(index >> 8)};
      // Lines let go: nothing drives the chip, MISO floats high.
      for (std::size_t i = 0; i < 4; ++i) reply[i] = connected_ ? shift(out[i]) : 0xFF;
      length = 4;
      break;
    }
    case usbasp::kSetIspSck:
      reply[0] = 0;
      length = 1;
      break;
    default:
      break;
  }
  if (!whole) length /= 2;
  length = std::min(length, answer.size());
  std::copy_n(reply.begin(), length, answer.begin());
  return length;
}

}  // namespace quellor::isp
