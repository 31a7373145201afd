/*
 * Builds the constant table of the five chip models. Shared AVR instruction rows and line
 * sequences are combined into each chip's program, and the simulator's decode rows are
 * concatenated with join in the order they are tried. Two chips are made by copying the ATmega8
 * row and changing fields. chipModels hands out the table, chipModel finds a row by kind or
 * command set, and decodeInstruction picks the first decode row whose masks accept an
 * instruction's first two bytes.
 */
#include "ChipModels.h"

#include <algorithm>

namespace quellor::isp {
namespace {

// Several arrays one after the other, as one array.
template <class T, std::size_t... N>
constexpr std::array<T, (N + ...)> join(const std::array<T, N>&... parts) {
  // The result's size is the sum of the parts' sizes; the fold expression copies the parts in
  // argument order, each starting where the previous one ended.
  std::array<T, (N + ...)> all{};
  auto out = all.begin();
  ((out = std::copy(parts.begin(), parts.end(), out)), ...);
  return all;
}

// --- The programmer's instructions ---------------------------------------------

using P = Part;
using O = Operation;
// c and ch store a constant byte under the parts Const and ConstH. The k-constants below are parts
// whose stored byte is 0: address high or low, data, read position or signature index.
constexpr WireByte c(std::uint8_t v) { return {P::Const, v}; }
constexpr WireByte ch(std::uint8_t v) { return {P::ConstH, v}; }
constexpr WireByte kAh{P::AddrHigh, 0};
constexpr WireByte kAl{P::AddrLow, 0};
constexpr WireByte kD{P::Data, 0};
constexpr WireByte kR{P::Read, 0};
constexpr WireByte kNone{P::Const, 0};
constexpr WireByte kIndex{P::Index, 0};
// codeHigh and fuseBits keep a constant under a part of their own; only that constant is stored
// here.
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

// Three-byte instructions with kNone filling the unused fourth slot; unlike the AVR rows, erase
// and code write carry fixed waits of 200,000 and 2,500 µs.
constexpr Instruction kAt89s53Program[] = {
    {O::ProgrammingEnable, 3, {c(0xAC), c(0x53), kR, kNone}, After::Fixed, 20'000, 0xFF},
    {O::ChipErase, 3, {c(0xAC), c(0x04), c(0x00), kNone}, After::Fixed, 200'000, 0xFF},
    {O::ReadCode, 3, {codeHigh(0x01), kAl, kR, kNone}, After::Nothing, 0, 0xFF},
    {O::WriteCode, 3, {codeHigh(0x02), kAl, kD, kNone}, After::Fixed, 2'500, 0xFF},
};

// Flash is written one instruction per byte with After::Write, and the fuse write carries its bits
// in byte 2 through fuseBits instead of in byte 4.
constexpr Instruction kAt90s23_44Program[] = {
    kAvrEnable,
    kAvrErase,
    kAvrReadProgram,
    {O::WriteProgramMemory, 4, {ch(0x40), kAh, kAl, kD}, After::Write, 0, 0xFF},
    kAvrReadEeprom,
    {O::WriteEeprom, 4, {c(0xC0), kAh, kAl, kD}, After::Write, 0, 0xFF},
    kAvrReadSignature,
    {O::WriteFuse, 4, {c(0xAC), fuseBits(0xA0), c(0x00), c(0x00)}, After::Write, 0, 0xFF},
};

// The shared paged-AVR rows, except that reading the signature is followed by a fixed 20,000 µs
// wait.
constexpr Instruction kAtmega8Program[] = {
    kAvrEnable,       kAvrErase,        kAvrReadProgram,  kAvrLoadPage,    kAvrWritePage,
    kAvrReadEeprom,   kAvrWriteEeprom,
    {O::ReadSignature, 4, {c(0x30), c(0x00), kIndex, kR}, After::Fixed, 20'000, 0xFF},
    kAvrWriteFuseLow, kAvrWriteFuseHigh, kAvrReadFuseLow, kAvrReadFuseHigh,
};

// A single fuse write with the data in byte 4 and After::Fuse, in place of separate low and high
// fuse rows.
constexpr Instruction kAtmega161Program[] = {
    kAvrEnable,      kAvrErase,       kAvrReadProgram,   kAvrLoadPage, kAvrWritePage,
    kAvrReadEeprom,  kAvrWriteEeprom, kAvrReadSignature,
    {O::WriteFuse, 4, {c(0xAC), c(0xA0), c(0x00), kD}, After::Fuse, 0, 0xFF},
};

// The ATmega8's instructions with the shared signature read, but the high fuse read keeps only the
// bits of mask 0x17.
constexpr Instruction kAttiny26Program[] = {
    kAvrEnable,       kAvrErase,         kAvrReadProgram, kAvrLoadPage, kAvrWritePage,
    kAvrReadEeprom,   kAvrWriteEeprom,   kAvrReadSignature,
    kAvrWriteFuseLow, kAvrWriteFuseHigh, kAvrReadFuseLow,
    {O::ReadFuseHigh, 4, {c(0x58), c(0x08), c(0x00), kR}, After::Nothing, 0, 0x17},  // bits 0-2 and 4 only
};

// --- The programmer's line sequences -----------------------------------------------

using L = Line;
constexpr LineStep w(std::uint32_t us) { return {L::Wait, us}; }

// The AT89S53 pulses RESET high, low and high in 1.5 ms steps and ends high for 10 ms, its reset
// being active high.
constexpr LineStep k89Enable[] = {{L::ResetHigh}, w(1'500), {L::ResetLow}, w(1'500), {L::ResetHigh}, w(10'000)};
constexpr LineStep k89End[] = {{L::ResetLow}, {L::SckLow}, w(20'000)};
constexpr LineStep k89Idle[] = {{L::SckLow}, {L::ResetLow}};

// The AT90S sequences are the mirror image: enable ends with RESET low for 25 ms, while end and
// idle leave RESET high.
constexpr LineStep k90Enable[] = {{L::ResetLow}, {L::SckLow}, w(1'500), {L::ResetHigh}, w(1'500), {L::ResetLow},
                                  w(25'000)};
constexpr LineStep k90End[] = {{L::ResetHigh}, {L::SckLow}, w(20'000)};
constexpr LineStep k90Idle[] = {{L::ResetHigh}, {L::SckLow}};

// The ATmega8 goes straight to SCK low and RESET low; the pulsed variant adds a 1.5 ms high pulse
// before the final 25 ms low.
constexpr LineStep kMega8Enable[] = {{L::SckLow}, {L::ResetLow}, w(25'000)};
constexpr LineStep kPulsedEnable[] = {{L::SckLow}, {L::ResetLow}, w(1'500), {L::ResetHigh}, w(1'500), {L::ResetLow},
                                      w(25'000)};
// Here SCK goes low before RESET rises, and the wait is 100 ms rather than the 20 ms of kAvrEnd.
constexpr LineStep kMega161End[] = {{L::SckLow}, {L::ResetHigh}, w(100'000)};
constexpr LineStep kAvrEnd[] = {{L::ResetHigh}, {L::SckLow}, w(20'000)};
constexpr LineStep kHeldInReset[] = {{L::SckLow}, {L::ResetLow}};

// --- How the simulated chips decode instructions -----------------------------------

using A = SimAction;

// AT89S53: 3-byte instructions. "1010 1100 0101 0011" enables, "1010 1100
// xxxx x100" erases, byte 1 "aaaa aA01" reads and "aaaa aA10" writes code.
constexpr std::array<SimInstruction, 4> kAt89s53Decode{{
    {0xFF, 0xAC, 0xFF, 0x53, A::ProgrammingEnable},
    {0xFF, 0xAC, 0x07, 0x04, A::ChipErase},
    {0x03, 0x01, 0x00, 0x00, A::ReadCode},
    {0x03, 0x02, 0x00, 0x00, A::WriteCode},
}};

// What every AVR here accepts.
constexpr std::array<SimInstruction, 6> kAvrDecode{{
    {0xFF, 0xAC, 0xFF, 0x53, A::ProgrammingEnable},
    {0xFF, 0xAC, 0xE0, 0x80, A::ChipErase},
    {0xF7, 0x20, 0x00, 0x00, A::ReadProgram},
    {0xFF, 0xA0, 0x00, 0x00, A::ReadEeprom},
    {0xFF, 0xC0, 0x00, 0x00, A::WriteEeprom},
    {0xFF, 0x30, 0x00, 0x00, A::ReadSignature},
}};

// AT90S4433: flash written byte by byte, fuse bits in byte 2.
constexpr std::array<SimInstruction, 3> kAt90s4433Decode{{
    {0xFF, 0xAC, 0xE0, 0xA0, A::WriteFuseInByte2},
    {0xF7, 0x40, 0x00, 0x00, A::WriteProgram},
    {0xFF, 0x50, 0x00, 0x00, A::ReadFuseLow},
}};

// Paged flash and a low fuse byte (the ATmega161's only one).
constexpr std::array<SimInstruction, 4> kPagedAvrDecode{{
    {0xFF, 0xAC, 0xFF, 0xA0, A::WriteFuseLow},
    {0xF7, 0x40, 0x00, 0x00, A::LoadPage},
    {0xFF, 0x4C, 0x00, 0x00, A::WritePage},
    {0xFF, 0x50, 0xFF, 0x00, A::ReadFuseLow},
}};

// The high fuse byte of the ATmega8 and ATtiny26.
constexpr std::array<SimInstruction, 2> kFuseHighDecode{{
    {0xFF, 0xAC, 0xFF, 0xA8, A::WriteFuseHigh},
    {0xFF, 0x58, 0xFF, 0x08, A::ReadFuseHigh},
}};

// Rows are tried in order, so the shared kAvrDecode rows come first in each table, which have 9,
// 10 and 12 rows. Mask 0xF7 in the read, write and load rows ignores bit 3, so 0x28 matches the
// same row as 0x20.
constexpr auto kClassicAvrDecode = join(kAvrDecode, kAt90s4433Decode);
constexpr auto kMega161Decode = join(kAvrDecode, kPagedAvrDecode);
constexpr auto kMegaTinyDecode = join(kAvrDecode, kPagedAvrDecode, kFuseHighDecode);

// --- The five chips ------------------------------------------------------------------
//
// Busy times: the data sheets' write cycles where they give one (AT89S53
// 2.5 ms, AT90S4433 4 ms at 5 V, ATmega8 and ATtiny26 4.5/9/9/4.5 ms); the
// erase cycles of the AT89S53 and AT90S4433 and the ATmega161 figures are
// taken as long as the data sheets' parallel-mode equivalents, all below
// the waits the programming code allows.

constexpr ChipModel kAt89s53{
    .kind = ChipKind::AT89S53,
    .name = "AT89S53",
    .signature = {0xFF, 0xFF, 0xFF},
    .flashBytes = 0x3000,
    .pageWords = 0,
    .eepromBytes = 0,
    .chipClass = ChipClass::AT89S53,
    .program = kAt89s53Program,
    .lines = {k89Enable, k89End, k89Idle, k89Idle},
    .halfPeriodUs = 1,
    .waits = {},  // every wait is the instruction's own
    .resetActiveHigh = true,
    .instructionBytes = 3,
    .echoes = false,
    .writeErasesFirst = true,
    .fuseLow = std::nullopt,
    .fuseHigh = std::nullopt,
    .eesaveMask = 0,
    .enableDelayUs = 10'000,
    .busy = {.flash = 2'500, .eeprom = 0, .erase = 16'000, .fuse = 0},
    .instructions = kAt89s53Decode,
};

// Only the low five bits of the fuse are writable; the others read as fixed 0xC0. Every busy time
// stays below the matching wait, e.g. erase 15,000 µs against 200,000.
constexpr ChipModel kAt90ls4433{
    .kind = ChipKind::AT90LS4433,
    .name = "AT90LS4433",
    .signature = {0x1E, 0x92, 0x03},
    .flashBytes = 4096,
    .pageWords = 0,
    .eepromBytes = 256,
    .chipClass = ChipClass::AT90S23_44,
    .program = kAt90s23_44Program,
    .lines = {k90Enable, k90End, k90Idle, k90Idle},
    .halfPeriodUs = 1,
    .waits = {.erase = 200'000, .write = 4'000},  // the write wait at 5 V (writeWaitForVoltage)
    .resetActiveHigh = false,
    .instructionBytes = 4,
    .echoes = true,
    .writeErasesFirst = false,
    .fuseLow = FuseCell{0x1F, 0xC0, 0xDA},
    .fuseHigh = std::nullopt,
    .eesaveMask = 0,
    .enableDelayUs = 20'000,
    .busy = {.flash = 4'000, .eeprom = 4'000, .erase = 15'000, .fuse = 4'000},
    .instructions = kClassicAvrDecode,
};

// Pages of 32 words are 64 bytes. eesaveMask 0x08 selects bit 3 of the high fuse; the initial 0xD9
// has that bit set, so an erase clears EEPROM until it is cleared. The fourth line sequence is
// left empty.
constexpr ChipModel kAtmega8{
    .kind = ChipKind::ATmega8,
    .name = "ATmega8",
    .signature = {0x1E, 0x93, 0x07},
    .flashBytes = 8192,
    .pageWords = 32,
    .eepromBytes = 512,
    .chipClass = ChipClass::ATMEGA8,
    .program = kAtmega8Program,
    .lines = {kMega8Enable, kAvrEnd, kHeldInReset, {}},
    .halfPeriodUs = 1,
    .waits = {.erase = 200'000, .eeprom = 9'000, .page = 4'500, .fuse = 4'500},
    .resetActiveHigh = false,
    .instructionBytes = 4,
    .echoes = true,
    .writeErasesFirst = false,
    .fuseLow = FuseCell{0xFF, 0x00, 0xE1},
    .fuseHigh = FuseCell{0xDF, 0x00, 0xD9},
    .eesaveMask = 0x08,
    .enableDelayUs = 20'000,
    .busy = {.flash = 4'500, .eeprom = 9'000, .erase = 9'000, .fuse = 4'500},
    .instructions = kMegaTinyDecode,
};

// The ATmega8's paged flash with one fuse byte, longer page writes and its
// own end of programming.
constexpr ChipModel kAtmega161 = [] {
  // Copying kAtmega8 keeps every field not assigned below, such as eepromBytes 512, halfPeriodUs,
  // echoes and enableDelayUs.
  ChipModel chip = kAtmega8;
  chip.kind = ChipKind::ATmega161;
  chip.name = "ATmega161";
  chip.signature = {0x1E, 0x94, 0x01};
  chip.flashBytes = 16384;
  chip.pageWords = 64;
  chip.chipClass = ChipClass::ATMEGA161;
  chip.program = kAtmega161Program;
  chip.lines = {kPulsedEnable, kMega161End, kHeldInReset, {}};
  chip.waits = {.erase = 200'000, .eeprom = 3'400, .page = 18'000, .fuse = 18'000};
  chip.fuseLow = FuseCell{0xDF, 0x00, 0xDA};
  // With no high fuse and eesaveMask 0, high fuse writes are ignored and every erase clears
  // EEPROM.
  chip.fuseHigh = std::nullopt;
  chip.eesaveMask = 0;
  // The 16,000 µs flash busy time stays below the 18,000 µs page wait.
  chip.busy = {.flash = 16'000, .eeprom = 3'400, .erase = 16'000, .fuse = 4'000};
  chip.instructions = kMega161Decode;
  return chip;
}();

// The ATmega8 with smaller memories, a pulsed reset before the enable and a
// high fuse byte of its own.
constexpr ChipModel kAttiny26 = [] {
  // Everything not assigned below comes from kAtmega8, including the waits, busy times, low fuse
  // and decode table.
  ChipModel chip = kAtmega8;
  chip.kind = ChipKind::ATtiny26;
  chip.name = "ATtiny26";
  chip.signature = {0x1E, 0x91, 0x09};
  chip.flashBytes = 2048;
  chip.pageWords = 16;
  chip.eepromBytes = 128;
  chip.chipClass = ChipClass::ATTINY26;
  chip.program = kAttiny26Program;
  chip.lines = {kPulsedEnable, kAvrEnd, kHeldInReset, {}};
  // The writable bits 0x17 are the same bits the high fuse read keeps, and eesaveMask 0x04 lies
  // within them.
  chip.fuseHigh = FuseCell{0x17, 0xE0, 0xF7};
  chip.eesaveMask = 0x04;
  return chip;
}();

// chipModels returns this array in this order.
constexpr ChipModel kModels[] = {kAt89s53, kAt90ls4433, kAtmega8, kAtmega161, kAttiny26};

}  // namespace

std::span<const ChipModel> chipModels() { return kModels; }

// A kind not in the table yields kModels[0], the AT89S53, rather than an error.
const ChipModel& chipModel(ChipKind kind) {
  for (const ChipModel& model : kModels)
    if (model.kind == kind) return model;
  return kModels[0];
}

// The first row with the class wins; each chip here has a class of its own, and an unknown class
// also yields kModels[0].
const ChipModel& chipModel(ChipClass chipClass) {
  for (const ChipModel& model : kModels)
    if (model.chipClass == chipClass) return model;
  return kModels[0];
}

// Only the first two bytes take part, so addresses and data never change the row chosen. The
// pointer refers into the model's own table; nullptr means no row matched.
const SimInstruction* decodeInstruction(const ChipModel& model, std::uint8_t byte0, std::uint8_t byte1) {
  for (const SimInstruction& row : model.instructions)
    if ((byte0 & row.mask0) == row.match0 && (byte1 & row.mask1) == row.match1) return &row;
  return nullptr;
}

}  // namespace quellor::isp
