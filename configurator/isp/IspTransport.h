#pragma once
// How the chip command sets reach the chip: whole serial programming
// instructions (3 or 4 bytes), the RESET and SCK lines, and the waits.
// The parallel-port SPI master is one transport; the USB cables are others
// and may carry a run of instructions in one USB round trip.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quellor::isp {

struct SpiInstruction {
  std::array<std::uint8_t, 4> bytes{};
  std::uint8_t length = 4;
  // Bit i set: byte i is read from the chip (the master shifts in and
  // sends nothing of its own).
  std::uint8_t readMask = 0;
};

// The byte that came back at each position of an instruction.
using SpiAnswer = std::array<std::uint8_t, 4>;

class IspTransport {
 public:
  virtual ~IspTransport() = default;

  // Line levels at the chip, true = high.
  virtual void setReset(bool level) = 0;
  virtual void setSck(bool level) = 0;
  // A mandated wait; whatever is still queued goes out first.
  virtual void delay(std::uint32_t microseconds) = 0;

  // Sends one instruction now and returns what came back.
  virtual SpiAnswer transfer(const SpiInstruction& instruction) = 0;
  // An instruction whose answer nobody needs. A batching transport may hold
  // it back and send it with the next ones; it goes out before anything else
  // the transport does.
  virtual void post(const SpiInstruction& instruction) { transfer(instruction); }
  // A run of instructions with their answers, in order.
  virtual std::vector<SpiAnswer> transferAll(std::span<const SpiInstruction> instructions) {
    std::vector<SpiAnswer> answers;
    answers.reserve(instructions.size());
    for (const SpiInstruction& instruction : instructions) answers.push_back(transfer(instruction));
    return answers;
  }
  // How many instructions are worth sending together (1: one at a time).
  virtual std::size_t batchLimit() const { return 1; }
};

}  // namespace quellor::isp
