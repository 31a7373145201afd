#pragma once
// The USBasp programmer: it holds the chip in reset while connected and
// sends one 4-byte instruction per USB control transfer, or a block of
// flash or EEPROM per transfer with the firmware's read and write requests
// (the firmware then keeps the write waits). Its reset is active low, so it
// programs the four AVR chips and refuses the AT89S53.
#include "Clock.h"
#include <memory>
#include "UsbCable.h"
#include "UsbaspLink.h"

namespace quellor::isp {

class UsbaspTransport final : public UsbCable {
 public:
  UsbaspTransport(std::unique_ptr<UsbaspLink> link, Clock& clock, bool simulated = false);

  QString name() const override { return QStringLiteral("USBasp"); }
  QString refusal(ChipClass chip) const override;
  void open() override;
  void close() noexcept override;
  bool isSimulated() const override { return simulated_; }
  void targetChipExpected(ChipKind kind) override { link_->targetChipExpected(kind); }
  const ChipSimulator* simulatedChip() const override { return link_->simulatedChip(); }
  UsbaspLink& link() { return *link_; }

  // RESET low connects (the chip is held in reset), high disconnects.
  void setReset(bool level) override;
  // The programmer keeps SCK low while connected.
  void setSck(bool) override {}
  void delay(std::uint32_t microseconds) override;
  SpiAnswer transfer(const SpiInstruction& instruction) override;
  // Writes with kWriteFlash (pages, or the classic AVR's bytes) and
  // kWriteEeprom, as many bytes per request as the chip's waits allow: where
  // the chip needs longer than the firmware waits, one page or byte per
  // request and the rest of the wait here. Declines (false) a memory whose
  // firmware wait is longer than the chip's wait and a round trip, as the
  // single instructions are then quicker.
  bool writeBlock(const BlockWrite& block, const BlockProgress& progress) override;
  bool readBlock(BlockMemory memory, std::uint32_t address, std::span<std::uint8_t> into) override;
  std::size_t readBlockLimit() const override { return usbasp::kBlockBytes; }

 private:
  std::size_t call(std::uint8_t request, std::uint16_t value, std::uint16_t index, std::span<std::uint8_t> answer,
                   std::size_t expected);
  void send(std::uint8_t request, std::uint16_t value, std::uint16_t index, std::span<const std::uint8_t> data);

  std::unique_ptr<UsbaspLink> link_;
  Clock& clock_;
  bool simulated_;
  double speed_ = 0.0;
  bool opened_ = false;
  bool connected_ = false;
};

}  // namespace quellor::isp
