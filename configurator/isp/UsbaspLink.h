#pragma once
// The calls the USBasp cable makes into libusb-1.0: open the programmer
// and send it vendor requests, each one USB control transfer that returns
// up to four bytes. Behind an interface so that a simulated programmer can
// stand in. Every failure raises PortError with the reason in Russian.
#include "ChipModels.h"

#include <cstdint>
#include <span>

namespace quellor::isp {

class ChipSimulator;

namespace usbasp {
inline constexpr std::uint16_t kVendorId = 0x16C0;
inline constexpr std::uint16_t kProductId = 0x05DC;
// Requests of the USBasp firmware.
inline constexpr std::uint8_t kConnect = 1;     // drive the lines, hold the chip in reset
inline constexpr std::uint8_t kDisconnect = 2;  // let go of the lines, the chip runs
inline constexpr std::uint8_t kTransmit = 3;    // value = bytes 1, 2; index = bytes 3, 4; answer 4 bytes
inline constexpr std::uint8_t kSetIspSck = 10;  // value = SCK option; answer[0] = 0 when accepted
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
};

}  // namespace quellor::isp
