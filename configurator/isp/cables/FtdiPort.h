#pragma once
// The calls the FTDI cable makes into libftdi, behind an interface so that
// a simulated adapter can stand in for tests and for trying without
// hardware. Every failure raises PortError with the reason in Russian.
#include "ChipModels.h"

#include <cstdint>
#include <span>

namespace quellor::isp {

class ChipSimulator;

class FtdiPort {
 public:
  virtual ~FtdiPort() = default;
  // The simulated adapter plugs in the chip a run expects and shows it.
  virtual void targetChipExpected(ChipKind) {}
  virtual const ChipSimulator* simulatedChip() const { return nullptr; }

  // Opens the adapter (the first FT232R/FT232H found, or the one with this
  // serial number when one is given) in synchronous bit-bang mode with
  // these pins as outputs, all of them low.
  virtual void open(std::uint8_t outputMask) = 0;
  virtual void close() noexcept = 0;
  // One USB round trip: every byte written sets the output pins in turn;
  // the byte read at the same position holds the pins' levels just before
  // that byte took effect. Returns how many bytes came back.
  virtual std::size_t exchange(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) = 0;
  // The most bytes one exchange may carry: the largest page (128 loads and
  // the page write) fits.
  virtual std::size_t maxExchange() const { return 16384; }
};

}  // namespace quellor::isp
