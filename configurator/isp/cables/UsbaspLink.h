#pragma once
// The calls the USBasp cable makes into libusb-1.0: open the programmer
// and send it vendor requests, each one USB control transfer whose data
// stage carries an answer (device to host) or a block of memory (host to
// device). Behind an interface so that a simulated programmer can stand in.
// Every failure raises PortError with the reason in Russian.
#include "ChipModels.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace quellor::isp {

class ChipSimulator;

namespace usbasp {
inline constexpr std::uint16_t kVendorId = 0x16C0;
inline constexpr std::uint16_t kProductId = 0x05DC;
// Requests of the USBasp firmware: vendor requests to the device, each one
// control transfer. Addresses are byte addresses (flash: 2 x word + H) in
// wValue; a block of memory travels in the data stage, wLength bytes long;
// wIndex is 0 but where a request says otherwise.
inline constexpr std::uint8_t kConnect = 1;     // drive the lines, hold the chip in reset
inline constexpr std::uint8_t kDisconnect = 2;  // let go of the lines, the chip runs
inline constexpr std::uint8_t kTransmit = 3;    // value = bytes 1, 2; index = bytes 3, 4; answer 4 bytes
// Device to host: wLength bytes of flash from the address in value, each
// read with the read program memory instruction.
inline constexpr std::uint8_t kReadFlash = 4;
// The firmware's own enable sequence (reset pulse, AC 53 00 00); answer[0]
// = 0 when the chip echoed 53, 1 when not. The cable runs each chip's own
// reset sequence and enable instruction instead and does not send it.
inline constexpr std::uint8_t kEnableProg = 5;
// Host to device: the bytes for flash from the address in value. wIndex
// low byte = page size in bytes, bits 0..7; high byte = block flags (low
// nibble) and page size bits 8..11 (high nibble): writeFlashIndex. Page
// size 0: each byte is written on its own (0x40/0x48 with H, the classic
// AVR's write program memory), followed by kFlashWaitUs. Otherwise each
// byte is loaded into the page buffer (the same instruction, load program
// memory page on the paged chips); when a page's worth has been loaded
// since the first block of the page, the firmware writes the page (4C,
// address of the last byte loaded) and waits kFlashWaitUs. A block flagged
// last that ends with part of a page loaded writes that page too.
inline constexpr std::uint8_t kWriteFlash = 6;
// Device to host: wLength bytes of EEPROM from the address in value (A0).
inline constexpr std::uint8_t kReadEeprom = 7;
// Host to device: the bytes for EEPROM from the address in value, each
// written on its own (C0) and followed by kEepromWaitUs.
inline constexpr std::uint8_t kWriteEeprom = 8;
// value, index = bits 0..15 and 16..31 of an address beyond 64 KiB for the
// read and write requests that follow. The chips here are all smaller, so
// the cable never sends it.
inline constexpr std::uint8_t kSetLongAddress = 9;
inline constexpr std::uint8_t kSetIspSck = 10;  // value = SCK option; answer[0] = 0 when accepted

// Block flags of kWriteFlash.
inline constexpr std::uint8_t kBlockFirst = 1;  // the block starts a page: its byte count starts again
inline constexpr std::uint8_t kBlockLast = 2;   // the last block: a page loaded in part is written at its end

// The waits the firmware keeps itself after each write, before the next
// instruction and before the transfer ends (it may poll the chip and end a
// flash wait early; the cable never counts on that).
inline constexpr std::uint32_t kFlashWaitUs = 4800;   // after a page write or a flash byte
inline constexpr std::uint32_t kEepromWaitUs = 9600;  // after each EEPROM byte

// The most bytes the cable moves in one read or write request; a few
// hundred keep every transfer well inside its timeout at the slowest SCK.
inline constexpr std::size_t kBlockBytes = 192;

// wIndex of kWriteFlash.
constexpr std::uint16_t writeFlashIndex(std::uint32_t pageBytes, std::uint8_t flags) {
  return static_cast<std::uint16_t>((pageBytes & 0xFF) | ((flags & 0x0F) << 8) | (((pageBytes >> 8) & 0x0F) << 12));
}
constexpr std::uint32_t pageBytesOf(std::uint16_t index) { return (index & 0xFFu) | ((index >> 12) << 8); }
constexpr std::uint8_t blockFlagsOf(std::uint16_t index) { return static_cast<std::uint8_t>((index >> 8) & 0x0F); }

// SCK options.
inline constexpr std::uint16_t kSck93750Hz = 7;
}  // namespace usbasp

class UsbaspLink {
 public:
  virtual ~UsbaspLink() = default;
  // The simulated adapter plugs in the chip a run expects and shows it.
  virtual void targetChipExpected(ChipKind) {}
  virtual const ChipSimulator* simulatedChip() const { return nullptr; }
  virtual void open() = 0;
  virtual void close() noexcept = 0;
  // One vendor request (device to host); returns how many bytes came back.
  virtual std::size_t request(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                              std::span<std::uint8_t> answer) = 0;
  // One vendor request with a data stage host to device; returns how many
  // bytes the programmer took.
  virtual std::size_t send(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                           std::span<const std::uint8_t> data) = 0;
};

}  // namespace quellor::isp
