#pragma once
// The FT232R/FT232H cable in synchronous bit-bang mode: every clock edge is
// one byte on the adapter's data pins, a whole instruction (and a run of
// them) one USB round trip. Instructions without an answer wait in a queue
// until something needs the line: an answer, a wait or a full buffer.
#include "Clock.h"
#include <memory>
#include "FtdiPinMap.h"
#include "FtdiPort.h"
#include "UsbCable.h"

#include <vector>

namespace quellor::isp {

class FtdiTransport final : public UsbCable {
 public:
  FtdiTransport(std::unique_ptr<FtdiPort> port, Clock& clock, FtdiPinMap pins = {}, bool simulated = false);

  QString name() const override { return QStringLiteral("FT232R/FT232H"); }
  void open() override;
  void close() noexcept override;
  bool isSimulated() const override { return simulated_; }
  void targetChipExpected(ChipKind kind) override { port_->targetChipExpected(kind); }
  const ChipSimulator* simulatedChip() const override { return port_->simulatedChip(); }
  FtdiPort& port() { return *port_; }

  void setReset(bool level) override;
  void setSck(bool level) override;
  void delay(std::uint32_t microseconds) override;
  SpiAnswer transfer(const SpiInstruction& instruction) override;
  void post(const SpiInstruction& instruction) override;
  std::vector<SpiAnswer> transferAll(std::span<const SpiInstruction> instructions) override;
  std::size_t batchLimit() const override;

  // Bytes one instruction takes on the pins: two per bit and one to bring
  // SCK down after the last.
  static std::size_t encodedSize(const SpiInstruction& instruction) { return 16u * instruction.length + 1; }

 private:
  void setLine(std::uint8_t pin, bool level);
  void makeRoom(std::size_t bytes);
  std::size_t append(const SpiInstruction& instruction);
  std::vector<std::uint8_t> flush();
  SpiAnswer decode(const SpiInstruction& instruction, const std::vector<std::uint8_t>& in, std::size_t start) const;

  std::unique_ptr<FtdiPort> port_;
  Clock& clock_;
  FtdiPinMap pins_;
  bool simulated_;
  double speed_ = 0.0;
  bool opened_ = false;
  std::uint8_t levels_ = 0;
  std::vector<std::uint8_t> pending_;
};

}  // namespace quellor::isp
