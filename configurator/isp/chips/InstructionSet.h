#pragma once
// The serial programming instructions of the five chip classes: for each
// operation, the bytes on the wire (constants, address bytes, data, the
// byte read) and the wait that follows. The rows of each class are part of
// its chip's description (ChipModels.h); one encoder turns a row and its
// operands into transfers.
#include <array>
#include <cstdint>
#include <span>

namespace quellor::isp {

enum class ChipClass : std::uint8_t { AT89S53, AT90S23_44, ATMEGA8, ATMEGA161, ATTINY26 };

enum class Operation : std::uint8_t {
  ProgrammingEnable,
  ChipErase,
  ReadCode,
  WriteCode,
  ReadProgramMemory,
  WriteProgramMemory,
  LoadProgramPage,
  WriteProgramPage,
  ReadEeprom,
  WriteEeprom,
  ReadSignature,
  WriteFuse,
  WriteFuseLow,
  WriteFuseHigh,
  ReadFuseLow,
  ReadFuseHigh,
};

// What one byte of an instruction carries.
enum class Part : std::uint8_t {
  Const,      // value
  ConstH,     // value OR (H x 8)
  CodeHigh,   // value OR (A bits 12..8 shifted left 3) OR (A bit 13 at bit 2): AT89S53
  AddrHigh,   // A bits 15..8
  AddrLow,    // A bits 7..0
  Data,       // D
  FuseBits,   // value OR (D AND 1F)
  Index,      // D AND 3 (the signature byte's number)
  Read,       // the byte read back
};

struct WireByte {
  Part part;
  std::uint8_t value;
};

// Which of the chip's waits follows the instruction.
enum class After : std::uint8_t { Nothing, Erase, Write, Eeprom, Page, Fuse, Fixed };

struct Instruction {
  Operation operation;
  std::uint8_t length;
  std::array<WireByte, 4> bytes;
  After after;
  std::uint32_t fixedUs;     // for After::Fixed
  std::uint8_t resultMask;   // applied to the byte read
};

// The waits (microseconds) that follow erasing and writing.
struct ChipWaits {
  std::uint32_t erase = 0;
  std::uint32_t write = 0;   // classic AVR: flash, EEPROM and fuse writes
  std::uint32_t eeprom = 0;
  std::uint32_t page = 0;
  std::uint32_t fuse = 0;
};

struct Operands {
  std::uint16_t address = 0;
  std::uint8_t data = 0;
  std::uint8_t high = 0;  // H: 1 = high byte of the program word
};

// The row of a class, or nullptr when the class has no such instruction.
const Instruction* findInstruction(ChipClass chip, Operation operation);
std::span<const Instruction> instructionsOf(ChipClass chip);

// The byte a non-read part puts on the wire.
std::uint8_t encodeByte(const WireByte& byte, const Operands& operands);

// --- Line sequences ------------------------------------------------------------

enum class Line : std::uint8_t { ResetLow, ResetHigh, SckLow, Wait };

struct LineStep {
  Line line;
  std::uint32_t us = 0;  // for Wait
};

struct ChipSequences {
  std::span<const LineStep> beforeEnable;  // reset sequence of ProgrammingEnable
  std::span<const LineStep> endProgramming;
  std::span<const LineStep> idle;          // set by the constructor
  std::span<const LineStep> release;       // set by the destructor
};

const ChipSequences& sequencesOf(ChipClass chip);

}  // namespace quellor::isp
