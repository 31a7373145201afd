#pragma once
// How the chip command sets reach the chip: whole serial programming
// instructions (3 or 4 bytes), the RESET and SCK lines, and the waits.
// The parallel-port SPI master is one transport; the USB cables are others
// and may carry a run of instructions in one USB round trip, or whole
// blocks of memory with requests of their own.
#include <array>
#include <cstdint>
#include <functional>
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

// The memories a cable may read and write in blocks.
enum class BlockMemory : std::uint8_t { Flash, Eeprom };

// A block of memory to write: what the chip's write instructions would
// write one by one, each page or byte followed by the chip's wait.
struct BlockWrite {
  BlockMemory memory = BlockMemory::Flash;
  std::uint32_t address = 0;            // byte address of bytes[0] (flash: 2 x word + H)
  std::span<const std::uint8_t> bytes;
  std::uint32_t pageBytes = 0;          // flash page; 0: every byte written on its own
  std::uint32_t waitUs = 0;             // the chip's wait after each page or byte
};

// Told, after each part of a block has been written, how many bytes from
// the block's start are written.
using BlockProgress = std::function<void(std::size_t written)>;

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

  // Writes the block with the cable's own requests, every wait included.
  // False, with nothing sent: the cable has no requests that suit, and the
  // caller sends the single instructions.
  virtual bool writeBlock(const BlockWrite&, const BlockProgress&) { return false; }
  // Reads into.size() bytes from the byte address with the cable's own
  // requests; false, with nothing sent, when it has none.
  virtual bool readBlock(BlockMemory, std::uint32_t /*address*/, std::span<std::uint8_t> /*into*/) { return false; }
  // How many bytes a block read is worth asking for at once (0: no block reads).
  virtual std::size_t readBlockLimit() const { return 0; }
};

}  // namespace quellor::isp
