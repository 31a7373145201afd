#pragma once
// A simulated USBasp programmer with a chip on its ISP connector, answering
// the firmware's requests as the real one does.
#include "SimulatedUsbDevice.h"
#include "UsbaspLink.h"

namespace quellor::isp {

class SimulatedUsbasp final : public UsbaspLink {
 public:
  SimulatedUsbasp(Clock& clock, SimulatedTarget target, UsbSimulation simulation = {});

  void open() override;
  void close() noexcept override;
  std::size_t request(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                      std::span<std::uint8_t> answer) override;
  void targetChipExpected(ChipKind kind) override { device_.targetChipExpected(kind); }
  const ChipSimulator* simulatedChip() const override { return device_.chip(); }

  SimulatedUsbDevice& device() { return device_; }
  bool connected() const { return connected_; }

 private:
  std::uint8_t shift(std::uint8_t out);
  void drive(bool sck, bool mosi);

  SimulatedUsbDevice device_;
  bool open_ = false;
  bool connected_ = false;
};

}  // namespace quellor::isp
