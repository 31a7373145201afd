#pragma once
// A simulated FT232R/FT232H in synchronous bit-bang mode with a chip on its
// data pins (mapped as the cable's pin map says). Inputs without a chip
// read high, as the adapter's pull-ups make them.
#include "FtdiPinMap.h"
#include "FtdiPort.h"
#include "SimulatedUsbDevice.h"

namespace quellor::isp {

class SimulatedFtdiPort final : public FtdiPort {
 public:
  SimulatedFtdiPort(Clock& clock, SimulatedTarget target, UsbSimulation simulation = {}, FtdiPinMap pins = {});

  void open(std::uint8_t outputMask) override;
  void close() noexcept override;
  std::size_t exchange(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) override;
  void targetChipExpected(ChipKind kind) override { device_.targetChipExpected(kind); }
  const ChipSimulator* simulatedChip() const override { return device_.chip(); }

  SimulatedUsbDevice& device() { return device_; }

 private:
  std::uint8_t pins();
  void apply(std::uint8_t levels);

  SimulatedUsbDevice device_;
  FtdiPinMap pins_;
  std::uint8_t outputMask_ = 0;
  std::uint8_t levels_ = 0;
  bool open_ = false;
};

}  // namespace quellor::isp
