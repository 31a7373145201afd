#pragma once
// An FT232R or FT232H on the umockdev test bed, as libftdi1 and libusb-1.0
// see it, with a chip on its data pins wired as the default FTDI pin map
// says (SCK D0, MOSI D1, MISO D2, RESET D3). Written from FTDI's data sheets
// and application notes:
// - the vendor requests on endpoint 0 (reset and purge, modem and flow
//   control, baud rate divisor, latency timer, bit mode, modem status, pins);
// - bulk IN answers in max-size packets (64 bytes at full speed, 512 at high
//   speed), each starting with the two modem-status bytes; with nothing to
//   send the chip answers the two bytes alone once its latency timer runs out;
// - in synchronous bit-bang mode (AN232R-01) every byte written to bulk OUT
//   sets the output pins, and the pins as they were just before go into the
//   receive buffer.
// The pins and the chip are the simulator's own FTDI model (SimulatedFtdiPort
// over SimulatedUsbDevice), so what the chip sees is what the simulated cable
// would give it.
#include "SimulatedFtdiPort.h"
#include "UsbDevice.h"

#include <cstdint>
#include <deque>

namespace quellor::isp::emulation {

// One FTDI chip as the host sees it.
struct FtdiChipRow {
  const char* name;
  std::uint16_t product;      // idProduct
  std::uint16_t release;      // bcdDevice: the chip type to libftdi
  unsigned speedMbps;
  std::uint16_t maxPacket;    // bulk endpoints
  const char* productName;
  std::uint8_t bitModes;      // the SET_BITMODE modes the chip has (bit per mode)
  bool hType;                 // baud divisor bits 16/17 in wIndex's high byte, 12 MHz clock selectable
};

// Bit modes (wValue's high byte of SET_BITMODE).
inline constexpr std::uint8_t kModeReset = 0x00;
inline constexpr std::uint8_t kModeAsyncBitbang = 0x01;
inline constexpr std::uint8_t kModeMpsse = 0x02;
inline constexpr std::uint8_t kModeSyncBitbang = 0x04;

inline constexpr FtdiChipRow kFt232r{"FT232R", 0x6001, 0x0600, 12, 64, "FT232R USB UART", 0x01 | 0x04 | 0x20, false};
inline constexpr FtdiChipRow kFt232h{"FT232H", 0x6014, 0x0900, 480, 512, "Single RS232-HS", 0xFF, true};
// Other chips, told apart by bcdDevice alone.
inline constexpr FtdiChipRow kFt2232c{"FT2232C", 0x6001, 0x0500, 12, 64, "Dual RS232", 0x1F, false};
inline constexpr FtdiChipRow kFt2232h{"FT2232H", 0x6014, 0x0700, 480, 512, "Dual RS232-HS", 0x5F, true};

// Faults of the emulated cable; counts from 0, -1: never.
struct FtdiFaults {
  std::int64_t unplugAtByte = -1;    // pulled out when this many bytes have set the pins in bit-bang mode
  std::int64_t failOutFrom = -1;     // this bulk OUT transfer and `failOutCount` after it fail (bus error)
  std::int64_t failOutCount = 1;
  std::int64_t stallOutAt = -1;      // this bulk OUT transfer stalls (the endpoint halts)
  std::int64_t loseSamplesAt = -1;   // from this sample on, `lostSamples` samples never reach the host
  std::int64_t lostSamples = 0;
  bool flagOverrun = false;          // ... and the status bytes say so (receive buffer overrun)
  bool silentWhenIdle = false;       // no status-only packets: a read waits until data comes
  int stallRequest = -1;             // this vendor request stalls
};

class EmulatedFtdi final : public suite::testbed::UsbDevice {
 public:
  EmulatedFtdi(const FtdiChipRow& chip, QString serial, Clock& clock, SimulatedTarget target, unsigned address = 2);

  void setFaults(const FtdiFaults& faults);
  // Pulled out of this bed when the unplug fault comes.
  void setBed(suite::testbed::Testbed* bed) { bed_ = bed; }

  // What the host set, as the chip decoded it.
  std::uint8_t bitMode() const;
  std::uint8_t outputMask() const;
  unsigned latencyMs() const;
  double baudRate() const;
  // Bytes that set the pins in bit-bang mode.
  std::int64_t pinWrites() const;
  // The chip on the data pins.
  ChipSimulator* chip();
  // True when the host kept polling without anything moving (a loop that
  // would never end); the cable then pulled itself out to end it.
  bool loopStopped() const;

 protected:
  int vendorOut(const suite::testbed::UsbSetup& setup, std::span<const std::uint8_t> data) override;
  int vendorIn(const suite::testbed::UsbSetup& setup, std::span<std::uint8_t> data) override;
  int bulkOut(std::uint8_t endpoint, std::span<const std::uint8_t> data) override;
  int bulkIn(std::uint8_t endpoint, std::span<std::uint8_t> data, bool idle) override;
  void busReset() override;
  void haltedTransfer(std::uint8_t endpoint) override;

 private:
  void setBitMode(std::uint8_t mode, std::uint8_t mask);
  void pullOut();
  bool idleTurn();

  const FtdiChipRow& row_;
  SimulatedFtdiPort pins_;        // the pin and chip model of the simulated cable
  suite::testbed::Testbed* bed_ = nullptr;
  FtdiFaults faults_;
  std::deque<std::uint8_t> received_;  // samples waiting for bulk IN
  std::uint8_t mode_ = kModeReset;
  std::uint8_t mask_ = 0;
  std::uint8_t levels_ = 0;        // the outputs as last written
  unsigned latency_ = 16;
  double baud_ = 9600;
  std::int64_t pinWrites_ = 0;
  std::int64_t outTransfers_ = 0;
  std::int64_t samples_ = 0;
  bool overrun_ = false;
  int idleTurns_ = 0;
  bool loopStopped_ = false;
};

}  // namespace quellor::isp::emulation
