#include "InstructionSet.h"

namespace quellor::isp {
namespace {

using P = Part;
using O = Operation;
constexpr WireByte c(std::uint8_t v) { return {P::Const, v}; }
constexpr WireByte ch(std::uint8_t v) { return {P::ConstH, v}; }
constexpr WireByte kAh{P::AddrHigh, 0};
constexpr WireByte kAl{P::AddrLow, 0};
constexpr WireByte kD{P::Data, 0};
constexpr WireByte kR{P::Read, 0};
constexpr WireByte kNone{P::Const, 0};
constexpr WireByte kIndex{P::Index, 0};
constexpr WireByte codeHigh(std::uint8_t v) { return {P::CodeHigh, v}; }
constexpr WireByte fuseBits(std::uint8_t v) { return {P::FuseBits, v}; }

// Every AVR enable: AC 53, read, 00; then 20 ms.
constexpr Instruction kAvrEnable{O::ProgrammingEnable, 4, {c(0xAC), c(0x53), kR, c(0x00)}, After::Fixed, 20'000, 0xFF};
constexpr Instruction kAvrErase{O::ChipErase, 4, {c(0xAC), c(0x80), c(0x00), c(0x00)}, After::Erase, 0, 0xFF};
constexpr Instruction kAvrReadProgram{O::ReadProgramMemory, 4, {ch(0x20), kAh, kAl, kR}, After::Nothing, 0, 0xFF};
constexpr Instruction kAvrLoadPage{O::LoadProgramPage, 4, {ch(0x40), kAh, kAl, kD}, After::Nothing, 0, 0xFF};
constexpr Instruction kAvrWritePage{O::WriteProgramPage, 4, {c(0x4C), kAh, kAl, c(0x00)}, After::Page, 0, 0xFF};
constexpr Instruction kAvrReadEeprom{O::ReadEeprom, 4, {c(0xA0), kAh, kAl, kR}, After::Nothing, 0, 0xFF};
constexpr Instruction kAvrWriteEeprom{O::WriteEeprom, 4, {c(0xC0), kAh, kAl, kD}, After::Eeprom, 0, 0xFF};
constexpr Instruction kAvrReadSignature{O::ReadSignature, 4, {c(0x30), c(0x00), kIndex, kR}, After::Nothing,
                                        0, 0xFF};
constexpr Instruction kAvrWriteFuseLow{O::WriteFuseLow, 4, {c(0xAC), c(0xA0), c(0x00), kD}, After::Fuse, 0, 0xFF};
constexpr Instruction kAvrWriteFuseHigh{O::WriteFuseHigh, 4, {c(0xAC), c(0xA8), c(0x00), kD}, After::Fuse, 0, 0xFF};
constexpr Instruction kAvrReadFuseLow{O::ReadFuseLow, 4, {c(0x50), c(0x00), c(0x00), kR}, After::Nothing, 0, 0xFF};
constexpr Instruction kAvrReadFuseHigh{O::ReadFuseHigh, 4, {c(0x58), c(0x08), c(0x00), kR}, After::Nothing, 0, 0xFF};

constexpr Instruction kAt89s53[] = {
    {O::ProgrammingEnable, 3, {c(0xAC), c(0x53), kR, kNone}, After::Fixed, 20'000, 0xFF},
    {O::ChipErase, 3, {c(0xAC), c(0x04), c(0x00), kNone}, After::Fixed, 200'000, 0xFF},
    {O::ReadCode, 3, {codeHigh(0x01), kAl, kR, kNone}, After::Nothing, 0, 0xFF},
    {O::WriteCode, 3, {codeHigh(0x02), kAl, kD, kNone}, After::Fixed, 2'500, 0xFF},
};

constexpr Instruction kAt90s23_44[] = {
    kAvrEnable,
    kAvrErase,
    kAvrReadProgram,
    {O::WriteProgramMemory, 4, {ch(0x40), kAh, kAl, kD}, After::Write, 0, 0xFF},
    kAvrReadEeprom,
    {O::WriteEeprom, 4, {c(0xC0), kAh, kAl, kD}, After::Write, 0, 0xFF},
    kAvrReadSignature,
    {O::WriteFuse, 4, {c(0xAC), fuseBits(0xA0), c(0x00), c(0x00)}, After::Write, 0, 0xFF},
};

constexpr Instruction kAtmega8[] = {
    kAvrEnable,       kAvrErase,        kAvrReadProgram,  kAvrLoadPage,    kAvrWritePage,
    kAvrReadEeprom,   kAvrWriteEeprom,
    {O::ReadSignature, 4, {c(0x30), c(0x00), kIndex, kR}, After::Fixed, 20'000, 0xFF},
    kAvrWriteFuseLow, kAvrWriteFuseHigh, kAvrReadFuseLow, kAvrReadFuseHigh,
};

constexpr Instruction kAtmega161[] = {
    kAvrEnable,      kAvrErase,       kAvrReadProgram,   kAvrLoadPage, kAvrWritePage,
    kAvrReadEeprom,  kAvrWriteEeprom, kAvrReadSignature,
    {O::WriteFuse, 4, {c(0xAC), c(0xA0), c(0x00), kD}, After::Fuse, 0, 0xFF},
};

constexpr Instruction kAttiny26[] = {
    kAvrEnable,       kAvrErase,         kAvrReadProgram, kAvrLoadPage, kAvrWritePage,
    kAvrReadEeprom,   kAvrWriteEeprom,   kAvrReadSignature,
    kAvrWriteFuseLow, kAvrWriteFuseHigh, kAvrReadFuseLow,
    {O::ReadFuseHigh, 4, {c(0x58), c(0x08), c(0x00), kR}, After::Nothing, 0, 0x17},  // bits 0-2 and 4 only
};

using L = Line;
constexpr LineStep w(std::uint32_t us) { return {L::Wait, us}; }

constexpr LineStep k89Enable[] = {{L::ResetHigh}, w(1'500), {L::ResetLow}, w(1'500), {L::ResetHigh}, w(10'000)};
constexpr LineStep k89End[] = {{L::ResetLow}, {L::SckLow}, w(20'000)};
constexpr LineStep k89Idle[] = {{L::SckLow}, {L::ResetLow}};

constexpr LineStep k90Enable[] = {{L::ResetLow}, {L::SckLow}, w(1'500), {L::ResetHigh}, w(1'500), {L::ResetLow},
                                  w(25'000)};
constexpr LineStep k90End[] = {{L::ResetHigh}, {L::SckLow}, w(20'000)};
constexpr LineStep k90Idle[] = {{L::ResetHigh}, {L::SckLow}};

constexpr LineStep kMega8Enable[] = {{L::SckLow}, {L::ResetLow}, w(25'000)};
constexpr LineStep kPulsedEnable[] = {{L::SckLow}, {L::ResetLow}, w(1'500), {L::ResetHigh}, w(1'500), {L::ResetLow},
                                      w(25'000)};
constexpr LineStep kMega161End[] = {{L::SckLow}, {L::ResetHigh}, w(100'000)};
constexpr LineStep kAvrEnd[] = {{L::ResetHigh}, {L::SckLow}, w(20'000)};
constexpr LineStep kHeldInReset[] = {{L::SckLow}, {L::ResetLow}};

const ChipSequences kSequences[] = {
    {k89Enable, k89End, k89Idle, k89Idle},
    {k90Enable, k90End, k90Idle, k90Idle},
    {kMega8Enable, kAvrEnd, kHeldInReset, {}},
    {kPulsedEnable, kMega161End, kHeldInReset, {}},
    {kPulsedEnable, kAvrEnd, kHeldInReset, {}},
};

}  // namespace

std::span<const Instruction> instructionsOf(ChipClass chip) {
  switch (chip) {
    case ChipClass::AT89S53: return kAt89s53;
    case ChipClass::AT90S23_44: return kAt90s23_44;
    case ChipClass::ATMEGA8: return kAtmega8;
    case ChipClass::ATMEGA161: return kAtmega161;
    case ChipClass::ATTINY26: return kAttiny26;
  }
  return {};
}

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

const ChipSequences& sequencesOf(ChipClass chip) { return kSequences[static_cast<std::size_t>(chip)]; }

}  // namespace quellor::isp
