#pragma once
// Each of the five chips as one row, from its serial programming data
// sheet: its memories, the instructions and waits the programmer uses, and
// how the simulated chip answers (instruction decoding, signature, fuses and
// the times a write or erase keeps it busy). Chips that share most of their
// description are written as a parent row plus their differences.
#include "InstructionSet.h"
#include "MemoryImage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace quellor::isp {

enum class SimAction : std::uint8_t {
  ProgrammingEnable,
  ChipErase,
  ReadCode,          // AT89S53: address packed into bytes 1 and 2, data in byte 3
  WriteCode,
  ReadProgram,       // AVR: H in bit 3 of byte 1, word address in bytes 2 and 3
  WriteProgram,      // AVR without pages: one byte straight into flash
  LoadPage,          // paged AVR: one byte into the page buffer
  WritePage,         // paged AVR: the page buffer into flash
  ReadEeprom,
  WriteEeprom,
  ReadSignature,
  WriteFuseInByte2,  // AT90S4433: fuse bits in the low five bits of byte 2
  WriteFuseLow,      // data in byte 4 (the only fuse byte of the ATmega161)
  WriteFuseHigh,
  ReadFuseLow,
  ReadFuseHigh,
};

// Byte 1 and byte 2 of an instruction select it: (byte & mask) == match.
// The first matching row wins; an instruction that matches none is ignored.
struct SimInstruction {
  std::uint8_t mask0, match0, mask1, match1;
  SimAction action;
};

// One fuse byte: the bits serial programming may change, and what the others
// always read (the SPIEN bit stays programmed, unused bits read 1).
struct FuseCell {
  std::uint8_t writable;
  std::uint8_t fixed;
  std::uint8_t initial;
};

// Microseconds a chip stays busy after each kind of write.
struct BusyTimes {
  std::uint32_t flash;
  std::uint32_t eeprom;
  std::uint32_t erase;
  std::uint32_t fuse;
};

struct ChipModel {
  ChipKind kind;
  const char* name;

  // Memories.
  std::array<std::uint8_t, 3> signature;
  std::uint32_t flashBytes;
  std::uint32_t pageWords;       // 0: flash written byte by byte
  std::uint32_t eepromBytes;

  // The programmer's side: the command set, its instructions, the line
  // sequences around them, the SPI half-period (microseconds) and the waits
  // after erasing and writing.
  ChipClass chipClass;
  std::span<const Instruction> program;
  ChipSequences lines;
  std::int32_t halfPeriodUs;
  ChipWaits waits;

  // The simulated chip.
  bool resetActiveHigh;          // the 8051 is held in reset by a high RST
  std::uint8_t instructionBytes;  // 3 for the AT89S53, 4 for the AVRs
  bool echoes;                   // AVR: byte n comes back while byte n+1 goes out
  bool writeErasesFirst;         // AT89S53: a code write replaces the byte
  std::optional<FuseCell> fuseLow;
  std::optional<FuseCell> fuseHigh;
  std::uint8_t eesaveMask;       // bit of the high fuse that keeps EEPROM over an erase (0: none)
  std::uint32_t enableDelayUs;   // reset must be held this long before programming enable
  BusyTimes busy;
  std::span<const SimInstruction> instructions;  // no two rows accept the same instruction
};

// The five chips, in the order of ChipKind.
std::span<const ChipModel> chipModels();
const ChipModel& chipModel(ChipKind kind);
// The chip whose command set is `chipClass`.
const ChipModel& chipModel(ChipClass chipClass);

const SimInstruction* decodeInstruction(const ChipModel& model, std::uint8_t byte0, std::uint8_t byte1);

}  // namespace quellor::isp
