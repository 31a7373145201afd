/*
 * Drives a USBasp programmer through a UsbaspLink. Single SPI instructions, reset as connect and
 * disconnect, and whole flash or EEPROM blocks each go out as control requests. They pass through
 * call (which takes an answer) or send (which takes data); both throw PortError before open and on
 * short transfers. open must come first: it fixes the delay speed once and asks for a slow SCK.
 * close lets go of the chip if it is connected and clears both flags before closing the link.
 */
#include "UsbaspTransport.h"

#include "PortError.h"
#include "UsbCableTexts.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace quellor::isp {

UsbaspTransport::UsbaspTransport(std::unique_ptr<UsbaspLink> link, Clock& clock, bool simulated)
    : link_(std::move(link)), clock_(clock), simulated_(simulated) {}

// Only the AT89S53 class is refused; an empty string means the chip can be programmed.
QString UsbaspTransport::refusal(ChipClass chip) const {
  if (chip == ChipClass::AT89S53) return text::kUsbaspCannotReset.arg(QStringLiteral("AT89S53"));
  return {};
}

// expected is the fewest answer bytes accepted; 0 accepts an answer of any length, as setReset
// relies on.
std::size_t UsbaspTransport::call(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                  std::span<std::uint8_t> answer, std::size_t expected) {
  if (!opened_) throw PortError(text::kUsbCableGone.arg(name()));
  const std::size_t got = link_->request(request, value, index, answer);
  if (got < expected) throw PortError(text::kUsbShortRead.arg(name()).arg(got).arg(expected));
  return got;
}

void UsbaspTransport::send(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                           std::span<const std::uint8_t> data) {
  if (!opened_) throw PortError(text::kUsbCableGone.arg(name()));
  const std::size_t taken = link_->send(request, value, index, data);
  if (taken < data.size()) throw PortError(text::kUsbShortWrite.arg(name()).arg(taken).arg(data.size()));
}

void UsbaspTransport::open() {
  if (opened_) return;
  // The CPU speed is measured only while speed_ is still 0, so it is kept across later opens;
  // delay hands it to the clock.
  if (speed_ == 0.0) speed_ = clock_.MeasureCpuMHz() * 1.1;
  link_->open();
  opened_ = true;
  connected_ = false;
  std::array<std::uint8_t, 4> answer{};
  // A slow SCK suits every chip clock the devices use; older firmware that
  // does not know the request answers nothing and keeps its own rate.
  link_->request(usbasp::kSetIspSck, usbasp::kSck93750Hz, 0, answer);
}

void UsbaspTransport::close() noexcept {
  if (!opened_) return;
  // A failing disconnect is only logged, so close keeps its noexcept promise and still clears both
  // flags and closes the link.
  try {
    if (connected_) {
      std::array<std::uint8_t, 4> answer{};
      link_->request(usbasp::kDisconnect, 0, 0, answer);
    }
  } catch (const std::exception& e) {
    qWarning("USBasp: letting go of the lines failed: %s", e.what());
  }
  connected_ = false;
  opened_ = false;
  link_->close();
}

void UsbaspTransport::setReset(bool level) {
  std::array<std::uint8_t, 4> answer{};
  // Only a change of level reaches the programmer; calling twice with the same level sends nothing
  // the second time.
  if (!level && !connected_) {
    call(usbasp::kConnect, 0, 0, answer, 0);
    connected_ = true;
  } else if (level && connected_) {
    call(usbasp::kDisconnect, 0, 0, answer, 0);
    connected_ = false;
  }
}

void UsbaspTransport::delay(std::uint32_t microseconds) { clock_.DelayMicroseconds(microseconds, speed_); }

SpiAnswer UsbaspTransport::transfer(const SpiInstruction& instruction) {
  // The programmer always shifts four bytes; read positions go out as 0.
  std::array<std::uint8_t, 4> out{};
  // length must not exceed four, the size of out; slots past length stay 0.
  for (std::size_t i = 0; i < instruction.length; ++i)
    out[i] = (instruction.readMask & (1u << i)) ? 0 : instruction.bytes[i];
  std::array<std::uint8_t, 4> answer{};
  // The four bytes are packed little-endian into value and index: AC 53 00 00 goes out as value
  // 0x53AC and index 0x0000, and all four answer bytes must come back.
  call(usbasp::kTransmit, static_cast<std::uint16_t>(out[0] | (out[1] << 8)),
       static_cast<std::uint16_t>(out[2] | (out[3] << 8)), answer, 4);
  return answer;
}

namespace {
// A control transfer takes at least one USB frame.
constexpr std::uint32_t kRoundTripUs = 1000;
// The requests address 64 KiB.
constexpr std::uint32_t kAddressable = 0x10000;
}  // namespace

bool UsbaspTransport::writeBlock(const BlockWrite& block, const BlockProgress& progress) {
  const bool flash = block.memory == BlockMemory::Flash;
  const std::uint32_t firmwareWait = flash ? usbasp::kFlashWaitUs : usbasp::kEepromWaitUs;
  // Declined when the firmware would wait longer than the chip's own wait plus one frame: a chip
  // wait of 4,000 µs declines any firmware wait above 5,000 µs.
  if (firmwareWait > block.waitUs + kRoundTripUs) return false;
  const std::uint32_t pageBytes = flash ? block.pageBytes : 0;
  const std::size_t unit = std::max<std::uint32_t>(pageBytes, 1);
  // Flash goes page-aligned with pages of at most 0xFFF bytes, and EEPROM uses a unit of 1. The
  // end must stay within 64 KiB because each address is sent as 16 bits.
  if (pageBytes > 0xFFF || block.address % unit != 0 || block.address + block.bytes.size() > kAddressable)
    return false;
  // What the firmware's wait leaves of the chip's; the next write must not
  // start before it has passed.
  const std::uint32_t rest = block.waitUs > firmwareWait ? block.waitUs - firmwareWait : 0;
  // With no extra wait a request carries as many whole units as fit in kBlockBytes, and at least
  // one. For example, 64-byte pages and a limit of 200 give 200 / 64 * 64 = 192 bytes.
  const std::size_t perRequest = rest ? unit : std::max(unit, usbasp::kBlockBytes / unit * unit);
  for (std::size_t done = 0; done < block.bytes.size();) {
    const std::size_t n = std::min(perRequest, block.bytes.size() - done);
    const auto address = static_cast<std::uint16_t>(block.address + done);
    const bool last = done + n == block.bytes.size();
    if (flash) {
      // kBlockFirst is set on every request, kBlockLast only on the one that ends the block.
      const auto flags = static_cast<std::uint8_t>(usbasp::kBlockFirst | (last ? usbasp::kBlockLast : 0));
      send(usbasp::kWriteFlash, address, usbasp::writeFlashIndex(pageBytes, flags), block.bytes.subspan(done, n));
    } else {
      send(usbasp::kWriteEeprom, address, 0, block.bytes.subspan(done, n));
    }
    if (rest) delay(rest);
    done += n;
    // progress receives the running total of bytes written, not the size of this request.
    if (progress) progress(done);
  }
  return true;
}

bool UsbaspTransport::readBlock(BlockMemory memory, std::uint32_t address, std::span<std::uint8_t> into) {
  // Checked before any request, so the 16-bit cast of address + done below cannot wrap.
  if (address + into.size() > kAddressable) return false;
  const std::uint8_t request = memory == BlockMemory::Flash ? usbasp::kReadFlash : usbasp::kReadEeprom;
  for (std::size_t done = 0; done < into.size();) {
    const std::size_t n = std::min(usbasp::kBlockBytes, into.size() - done);
    // Each chunk must come back whole; a short read throws PortError and leaves the rest of into
    // untouched.
    call(request, static_cast<std::uint16_t>(address + done), 0, into.subspan(done, n), n);
    done += n;
  }
  return true;
}

}  // namespace quellor::isp
