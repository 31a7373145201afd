#pragma once
// A simulated USBasp programmer with a chip on its ISP connector, answering
// the firmware's requests as the real one does: single instructions, and
// blocks of flash and EEPROM that it reads and writes instruction by
// instruction, keeping the write waits itself (usbasp namespace).
#include "SimulatedUsbDevice.h"
#include "UsbaspLink.h"

#include <array>

namespace quellor::isp {

class SimulatedUsbasp final : public UsbaspLink {
 public:
  SimulatedUsbasp(Clock& clock, SimulatedTarget target, UsbSimulation simulation = {});

  void open() override;
  void close() noexcept override;
  std::size_t request(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                      std::span<std::uint8_t> answer) override;
  std::size_t send(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                   std::span<const std::uint8_t> data) override;
  void targetChipExpected(ChipKind kind) override { device_.targetChipExpected(kind); }
  const ChipSimulator* simulatedChip() const override { return device_.chip(); }

  SimulatedUsbDevice& device() { return device_; }
  bool connected() const { return connected_; }
  // The 4-byte instructions the firmware has shifted to the chip.
  std::uint64_t instructions() const { return instructions_; }

 private:
  std::uint8_t shift(std::uint8_t out);
  void drive(bool sck, bool mosi);
  // One 4-byte instruction as kTransmit shifts it (0xFF back while the
  // lines are let go).
  std::array<std::uint8_t, 4> transmit(std::array<std::uint8_t, 4> out);
  std::uint8_t readByte(std::uint8_t request, std::uint16_t address);
  void writeFlash(std::uint16_t address, std::uint16_t index, std::span<const std::uint8_t> data, bool whole);
  void writePage(std::uint16_t address);

  SimulatedUsbDevice device_;
  bool open_ = false;
  bool connected_ = false;
  // kWriteFlash's page state, kept from one request to the next.
  std::uint32_t pageBytes_ = 0;
  std::uint32_t pageLeft_ = 0;
  std::uint64_t instructions_ = 0;
};

}  // namespace quellor::isp
