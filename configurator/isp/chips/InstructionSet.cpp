/*
 * Looks up a chip class's instruction rows and line sequences in that chip's model, and encodes
 * one byte of a row from its operands. Lookups and encoding share no state.
 */
#include "InstructionSet.h"

#include "ChipModels.h"

namespace quellor::isp {

using P = Part;

std::span<const Instruction> instructionsOf(ChipClass chip) { return chipModel(chip).program; }

const Instruction* findInstruction(ChipClass chip, Operation operation) {
  for (const Instruction& row : instructionsOf(chip))
    if (row.operation == operation) return &row;
  return nullptr;
}

std::uint8_t encodeByte(const WireByte& byte, const Operands& o) {
  switch (byte.part) {
    case P::Const: return byte.value;
    case P::ConstH: return static_cast<std::uint8_t>(byte.value | (o.high ? 0x08 : 0x00));
    case P::CodeHigh:
      // Example: value 0x01 with address 0x2345 gives bits 12..8 = 0x03, shifted left 3 to 0x18,
      // and bit 13 = 1 at bit 2 (0x04), so the result is 0x1D.
      return static_cast<std::uint8_t>(byte.value | (((o.address >> 8) & 0x1F) << 3) | (((o.address >> 13) & 1) << 2));
    case P::AddrHigh: return static_cast<std::uint8_t>(o.address >> 8);
    case P::AddrLow: return static_cast<std::uint8_t>(o.address & 0xFF);
    case P::Data: return o.data;
    case P::FuseBits: return static_cast<std::uint8_t>(byte.value | (o.data & 0x1F));
    case P::Index: return static_cast<std::uint8_t>(o.data & 3);
    case P::Read: return 0;
  }
  return 0;
}

const ChipSequences& sequencesOf(ChipClass chip) { return chipModel(chip).lines; }

}  // namespace quellor::isp
