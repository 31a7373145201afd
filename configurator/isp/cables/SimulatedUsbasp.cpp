/*
 * Turns each USBasp vendor request into the 4-byte instructions the firmware would shift. Every
 * bit is clocked into the chip simulator through SimulatedUsbDevice, which also counts the
 * transfer and raises its faults. A transfer cut short halves what is read or taken. Requests the
 * simulation does not know still count as transfers and do nothing.
 */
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
    // MOSI is set while SCK is low, and MISO is sampled after the rising edge; with no chip a bit
    // reads 1.
    drive(false, mosi);
    drive(true, mosi);
    const ChipSimulator* chip = device_.chip();
    in = static_cast<std::uint8_t>((in << 1) | (!chip || chip->miso() ? 1 : 0));
  }
  // SCK ends low after each byte.
  drive(false, false);
  return in;
}

std::array<std::uint8_t, 4> SimulatedUsbasp::transmit(std::array<std::uint8_t, 4> out) {
  // Counted even while disconnected.
  ++instructions_;
  std::array<std::uint8_t, 4> in{};
  // Lines let go: nothing drives the chip, MISO floats high.
  for (std::size_t i = 0; i < 4; ++i) in[i] = connected_ ? shift(out[i]) : 0xFF;
  return in;
}

namespace {
std::uint8_t lowByte(unsigned value) { return static_cast<std::uint8_t>(value & 0xFF); }
}  // namespace

std::uint8_t SimulatedUsbasp::readByte(std::uint8_t request, std::uint16_t address) {
  if (request == usbasp::kReadFlash)
    return transmit({lowByte(0x20 | ((address & 1u) << 3)), lowByte(address >> 9), lowByte(address >> 1), 0})[3];
  return transmit({0xA0, lowByte(address >> 8), lowByte(address), 0})[3];
}

void SimulatedUsbasp::writePage(std::uint16_t address) {
  // The page is addressed by the last byte loaded into it, sent as word address bytes.
  transmit({0x4C, lowByte(address >> 9), lowByte(address >> 1), 0});
  device_.firmwareWait(usbasp::kFlashWaitUs);
}

void SimulatedUsbasp::writeFlash(std::uint16_t address, std::uint16_t index, std::span<const std::uint8_t> data,
                                 bool whole) {
  const std::uint8_t flags = usbasp::blockFlagsOf(index);
  // The page size is taken from every request, while pageLeft_ is reset only by a block flagged
  // first, so a page may span requests.
  pageBytes_ = usbasp::pageBytesOf(index);
  if (flags & usbasp::kBlockFirst) pageLeft_ = pageBytes_;
  std::uint16_t last = address;
  for (const std::uint8_t byte : data) {
    last = address++;
    transmit({lowByte(0x40 | ((last & 1u) << 3)), lowByte(last >> 9), lowByte(last >> 1), byte});
    if (pageBytes_ == 0) {
      device_.firmwareWait(usbasp::kFlashWaitUs);
    } else if (--pageLeft_ == 0) {
      writePage(last);
      pageLeft_ = pageBytes_;
    }
  }
  // A block cut short never reaches its end, so its last page stays loaded.
  if (whole && !data.empty() && (flags & usbasp::kBlockLast) && pageBytes_ != 0 && pageLeft_ != pageBytes_) {
    writePage(last);
    pageLeft_ = pageBytes_;
  }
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
      // Connecting holds SCK and MOSI low, with RESET low.
      drive(false, false);
      break;
    case usbasp::kDisconnect:
      connected_ = false;
      if (ChipSimulator* chip = device_.chip()) chip->linesReleased(device_.now());
      break;
    case usbasp::kTransmit:
      reply = transmit({lowByte(value), lowByte(value >> 8), lowByte(index), lowByte(index >> 8)});
      length = 4;
      break;
    case usbasp::kEnableProg:
      // The chip echoes 0x53 in the third byte when it accepts the enable instruction.
      reply[0] = transmit({0xAC, 0x53, 0, 0})[2] == 0x53 ? 0 : 1;
      length = 1;
      break;
    case usbasp::kReadFlash:
    case usbasp::kReadEeprom: {
      // Each byte is one instruction at the next address; the 16-bit address wraps past 0xFFFF.
      const std::size_t n = whole ? answer.size() : answer.size() / 2;
      for (std::size_t i = 0; i < n; ++i) answer[i] = readByte(request, static_cast<std::uint16_t>(value + i));
      return n;
    }
    case usbasp::kSetIspSck:
      // Every SCK option is accepted.
      reply[0] = 0;
      length = 1;
      break;
    default:
      break;
  }
  // Cut short, a 4-byte reply gives 2 bytes and a 1-byte reply gives none.
  if (!whole) length /= 2;
  // Never more than the caller's buffer holds.
  length = std::min(length, answer.size());
  std::copy_n(reply.begin(), length, answer.begin());
  return length;
}

std::size_t SimulatedUsbasp::send(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                  std::span<const std::uint8_t> data) {
  if (!open_) throw PortError(text::kUsbCableGone.arg(QStringLiteral("USBasp")));
  const bool whole = device_.beginTransfer();
  // A transfer cut short: the programmer got the first half of the bytes.
  const std::span<const std::uint8_t> taken = data.first(whole ? data.size() : data.size() / 2);
  switch (request) {
    case usbasp::kWriteFlash:
      writeFlash(value, index, taken, whole);
      break;
    case usbasp::kWriteEeprom:
      for (std::size_t i = 0; i < taken.size(); ++i) {
        const auto address = static_cast<std::uint16_t>(value + i);
        transmit({0xC0, lowByte(address >> 8), lowByte(address), taken[i]});
        device_.firmwareWait(usbasp::kEepromWaitUs);
      }
      break;
    default:
      break;
  }
  // A count below the size sent tells the caller the write was cut short; unknown requests still
  // report all bytes taken.
  return taken.size();
}

}  // namespace quellor::isp
