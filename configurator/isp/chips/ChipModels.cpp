#include "ChipModels.h"

namespace quellor::isp {
namespace {

using A = SimAction;

// AT89S53: 3-byte instructions. "1010 1100 0101 0011" enables, "1010 1100
// xxxx x100" erases, byte 1 "aaaa aA01" reads and "aaaa aA10" writes code.
constexpr SimInstruction kAt89s53[] = {
    {0xFF, 0xAC, 0xFF, 0x53, A::ProgrammingEnable},
    {0xFF, 0xAC, 0x07, 0x04, A::ChipErase},
    {0x03, 0x01, 0x00, 0x00, A::ReadCode},
    {0x03, 0x02, 0x00, 0x00, A::WriteCode},
};

// AT90S4433: classic AVR, flash written byte by byte.
constexpr SimInstruction kAt90s4433[] = {
    {0xFF, 0xAC, 0xFF, 0x53, A::ProgrammingEnable},
    {0xFF, 0xAC, 0xE0, 0x80, A::ChipErase},
    {0xFF, 0xAC, 0xE0, 0xA0, A::WriteFuseInByte2},
    {0xF7, 0x20, 0x00, 0x00, A::ReadProgram},
    {0xF7, 0x40, 0x00, 0x00, A::WriteProgram},
    {0xFF, 0xA0, 0x00, 0x00, A::ReadEeprom},
    {0xFF, 0xC0, 0x00, 0x00, A::WriteEeprom},
    {0xFF, 0x30, 0x00, 0x00, A::ReadSignature},
    {0xFF, 0x50, 0x00, 0x00, A::ReadFuseLow},
};

// ATmega8 and ATtiny26: paged flash, fuse low and high bytes.
constexpr SimInstruction kMegaTiny[] = {
    {0xFF, 0xAC, 0xFF, 0x53, A::ProgrammingEnable},
    {0xFF, 0xAC, 0xE0, 0x80, A::ChipErase},
    {0xFF, 0xAC, 0xFF, 0xA0, A::WriteFuseLow},
    {0xFF, 0xAC, 0xFF, 0xA8, A::WriteFuseHigh},
    {0xF7, 0x20, 0x00, 0x00, A::ReadProgram},
    {0xF7, 0x40, 0x00, 0x00, A::LoadPage},
    {0xFF, 0x4C, 0x00, 0x00, A::WritePage},
    {0xFF, 0xA0, 0x00, 0x00, A::ReadEeprom},
    {0xFF, 0xC0, 0x00, 0x00, A::WriteEeprom},
    {0xFF, 0x30, 0x00, 0x00, A::ReadSignature},
    {0xFF, 0x50, 0xFF, 0x00, A::ReadFuseLow},
    {0xFF, 0x58, 0xFF, 0x08, A::ReadFuseHigh},
};

// ATmega161: paged flash, one fuse byte written in byte 4.
constexpr SimInstruction kMega161[] = {
    {0xFF, 0xAC, 0xFF, 0x53, A::ProgrammingEnable},
    {0xFF, 0xAC, 0xE0, 0x80, A::ChipErase},
    {0xFF, 0xAC, 0xFF, 0xA0, A::WriteFuseLow},
    {0xF7, 0x20, 0x00, 0x00, A::ReadProgram},
    {0xF7, 0x40, 0x00, 0x00, A::LoadPage},
    {0xFF, 0x4C, 0x00, 0x00, A::WritePage},
    {0xFF, 0xA0, 0x00, 0x00, A::ReadEeprom},
    {0xFF, 0xC0, 0x00, 0x00, A::WriteEeprom},
    {0xFF, 0x30, 0x00, 0x00, A::ReadSignature},
    {0xFF, 0x50, 0xFF, 0x00, A::ReadFuseLow},
};

// Busy times: the data sheets' write cycles where they give one (AT89S53
// 2.5 ms, AT90S4433 4 ms at 5 V, ATmega8 and ATtiny26 4.5/9/9/4.5 ms); the
// erase cycles of the AT89S53 and AT90S4433 and the ATmega161 figures are
// taken as long as the data sheets' parallel-mode equivalents, all below
// the waits the programming code allows.
const ChipModel kModels[] = {
    {ChipKind::AT89S53, "AT89S53", true, 3, false, true, {0xFF, 0xFF, 0xFF}, 0x3000, 0, 0,
     std::nullopt, std::nullopt, 0, 10'000, {2'500, 0, 16'000, 0}, kAt89s53},
    {ChipKind::AT90LS4433, "AT90LS4433", false, 4, true, false, {0x1E, 0x92, 0x03}, 4096, 0, 256,
     FuseCell{0x1F, 0xC0, 0xDA}, std::nullopt, 0, 20'000, {4'000, 4'000, 15'000, 4'000}, kAt90s4433},
    {ChipKind::ATmega8, "ATmega8", false, 4, true, false, {0x1E, 0x93, 0x07}, 8192, 32, 512,
     FuseCell{0xFF, 0x00, 0xE1}, FuseCell{0xDF, 0x00, 0xD9}, 0x08, 20'000, {4'500, 9'000, 9'000, 4'500},
     kMegaTiny},
    {ChipKind::ATmega161, "ATmega161", false, 4, true, false, {0x1E, 0x94, 0x01}, 16384, 64, 512,
     FuseCell{0xDF, 0x00, 0xDA}, std::nullopt, 0, 20'000, {16'000, 3'400, 16'000, 4'000}, kMega161},
    {ChipKind::ATtiny26, "ATtiny26", false, 4, true, false, {0x1E, 0x91, 0x09}, 2048, 16, 128,
     FuseCell{0xFF, 0x00, 0xE1}, FuseCell{0x17, 0xE0, 0xF7}, 0x04, 20'000, {4'500, 9'000, 9'000, 4'500},
     kMegaTiny},
};

}  // namespace

const ChipModel& chipModel(ChipKind kind) {
  for (const ChipModel& model : kModels)
    if (model.kind == kind) return model;
  return kModels[0];
}

const SimInstruction* decodeInstruction(const ChipModel& model, std::uint8_t byte0, std::uint8_t byte1) {
  for (const SimInstruction& row : model.instructions)
    if ((byte0 & row.mask0) == row.match0 && (byte1 & row.mask1) == row.match1) return &row;
  return nullptr;
}

}  // namespace quellor::isp
