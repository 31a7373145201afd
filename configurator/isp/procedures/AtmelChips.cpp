/*
 * Drives the chips for in-system programming. Each named operation is looked up in the chip
 * class's instruction table, encoded into an SPI instruction and sent through a transport, then
 * followed by the chip's wait and optionally traced. The transport is the environment's cable when
 * it provides one, otherwise an SpiTransport over the chip's own TSPI. readRun and writeBlock hand
 * whole runs to transports that carry blocks, and otherwise fall back to single or batched
 * instructions, tracing everything as if it had been sent one instruction at a time.
 */
#include "AtmelChips.h"

#include "ChipModels.h"
#include "SpiTrace.h"
#include "SpiTransport.h"

#include <QtGlobal>

#include <exception>
#include <optional>
#include <stdexcept>

namespace quellor::isp {

// --- TAtmelChip -------------------------------------------------------------------

TAtmelChip::TAtmelChip(const IspEnvironment& environment, ChipClass chipClass)
    : spi_(std::make_unique<TSPI>(environment)),
      ownTransport_(environment.transport ? nullptr : std::make_unique<SpiTransport>(*spi_)),
      transport_(environment.transport ? environment.transport : ownTransport_.get()),
      cable_(environment.transport != nullptr),
      class_(chipClass) {
  // The chip's half-period, page size and waits, and its idle lines.
  const ChipModel& chip = chipModel(chipClass);
  // These values are set from the chip model; TAT90S23_44 and TAT90LS4433 override the half-period
  // afterwards in their own constructors.
  spi_->HalfPeriod = chip.halfPeriodUs;
  PageWords = static_cast<std::uint16_t>(chip.pageWords);
  Waits = chip.waits;
  // The idle sequence runs already during construction, so a failing transport makes the
  // constructor throw.
  runLines(chip.lines.idle);
}

// With a cable transport, nothing is claimed and 0 is returned; otherwise TSPI claims the port.
std::int32_t TAtmelChip::ClaimLine(std::uint16_t port) { return cable_ ? 0 : spi_->ClaimPort(port); }

void TAtmelChip::Delay(std::uint32_t microseconds) { transport_->delay(microseconds); }

TAtmelChip::~TAtmelChip() = default;

// Steps run strictly in table order, waits included.
void TAtmelChip::runLines(std::span<const LineStep> steps) {
  for (const LineStep& step : steps) {
    switch (step.line) {
      case Line::ResetLow: transport_->setReset(false); break;
      case Line::ResetHigh: transport_->setReset(true); break;
      case Line::SckLow: transport_->setSck(false); break;
      case Line::Wait: transport_->delay(step.us); break;
    }
  }
}

// Called from destructors, so any std::exception from the transport is logged and swallowed rather
// than escaping.
void TAtmelChip::releaseLines() noexcept {
  try {
    runLines(sequencesOf(class_).release);
  } catch (const std::exception& e) {
    qWarning("leaving the programming lines idle failed: %s", e.what());
  }
}

// Waits come from Waits, which TAT90S23_44 rescales by supply voltage; the exception is Fixed,
// which carries its own microseconds.
std::uint32_t TAtmelChip::waitAfter(const Instruction& instruction) const {
  switch (instruction.after) {
    case After::Nothing: return 0;
    case After::Erase: return Waits.erase;
    case After::Write: return Waits.write;
    case After::Eeprom: return Waits.eeprom;
    case After::Page: return Waits.page;
    case After::Fuse: return Waits.fuse;
    case After::Fixed: return instruction.fixedUs;
  }
  return 0;
}

namespace {

SpiInstruction encode(const Instruction& instruction, const Operands& operands) {
  SpiInstruction wire;
  wire.length = instruction.length;
  for (std::size_t i = 0; i < instruction.length; ++i) {
    const WireByte& byte = instruction.bytes[i];
    // Read positions are marked in readMask, bit i for byte i, and are left unencoded: a four-byte
    // instruction reading its last byte gets readMask 0x08.
    if (byte.part == Part::Read) wire.readMask = static_cast<std::uint8_t>(wire.readMask | (1u << i));
    else wire.bytes[i] = encodeByte(byte, operands);
  }
  return wire;
}

// The byte read (the last read position), or 0 when nothing is read.
std::uint8_t resultOf(const SpiInstruction& wire, const SpiAnswer& answer) {
  // With several read positions the last one wins: readMask 0x0A returns answer[3].
  std::uint8_t result = 0;
  for (std::size_t i = 0; i < wire.length; ++i)
    if (wire.readMask & (1u << i)) result = answer[i];
  return result;
}

void traceInstruction(SpiTrace* trace, Operation operation, const SpiInstruction& wire, const SpiAnswer& answer,
                      std::uint32_t wait) {
  std::vector<TracedByte> traced;
  for (std::size_t i = 0; i < wire.length; ++i) {
    const bool read = (wire.readMask & (1u << i)) != 0;
    // Read positions show the answered byte, the others show the byte sent.
    traced.push_back({read ? answer[i] : wire.bytes[i], read});
  }
  trace->instruction(operation, traced, wait);
}

}  // namespace

std::uint8_t TAtmelChip::run(Operation operation, const Operands& operands) {
  const Instruction* instruction = findInstruction(class_, operation);
  // A class without the operation is a programming error, not a device failure.
  if (!instruction) throw std::logic_error("the chip class has no such instruction");
  const SpiInstruction wire = encode(*instruction, operands);
  const std::uint32_t wait = waitAfter(*instruction);
  SpiAnswer answer{};
  // Nothing to read and no wait: a batching cable may send it with the next.
  if (wire.readMask == 0 && wait == 0) transport_->post(wire);
  else answer = transport_->transfer(wire);
  // The wait follows the send, so the next instruction starts only after the chip's wait.
  if (wait) transport_->delay(wait);
  if (SpiTrace* trace = spi_->environment().trace) traceInstruction(trace, operation, wire, answer, wait);
  // Posted instructions read nothing, so they return 0.
  return static_cast<std::uint8_t>(resultOf(wire, answer) & instruction->resultMask);
}

namespace {

// The memory and byte address a read instruction reads, for the reads a
// cable may carry in blocks.
std::optional<BlockMemory> blockMemoryOf(ChipClass chip, Operation operation) {
  // AT89S53 never reads in blocks.
  if (chip == ChipClass::AT89S53) return std::nullopt;
  if (operation == Operation::ReadProgramMemory) return BlockMemory::Flash;
  if (operation == Operation::ReadEeprom) return BlockMemory::Eeprom;
  return std::nullopt;
}

std::uint32_t byteAddressOf(BlockMemory memory, const Operands& operands) {
  // Flash operands name a word and its byte: address 0x10 with high 1 is byte 0x21, and with high
  // 0 it is byte 0x20.
  return memory == BlockMemory::Flash ? 2u * operands.address + (operands.high & 1u) : operands.address;
}

}  // namespace

bool TAtmelChip::readBlock(Operation operation, const Instruction& instruction, std::span<const Operands> operands,
                           std::vector<std::uint8_t>& results) {
  const std::optional<BlockMemory> memory = blockMemoryOf(class_, operation);
  // Any refusal here returns false before results is touched, so readRun can fall back.
  if (!memory || operands.size() < 2 || transport_->readBlockLimit() == 0) return false;
  // The operands must name every byte of one run of addresses once.
  std::uint32_t first = byteAddressOf(*memory, operands.front());
  for (const Operands& o : operands) first = std::min(first, byteAddressOf(*memory, o));
  std::vector<bool> named(operands.size(), false);
  for (const Operands& o : operands) {
    const std::uint32_t offset = byteAddressOf(*memory, o) - first;
    // Each offset must fall inside 0..n-1 and occur only once. Addresses 5, 4, 6 pass with first
    // 4; 4, 4, 5 fail on the duplicate; 4, 6 fail because offset 2 is not below 2.
    if (offset >= named.size() || named[offset]) return false;
    named[offset] = true;
  }
  std::vector<std::uint8_t> block(operands.size());
  // A transport that declines the block also leads to false, with results still empty.
  if (!transport_->readBlock(*memory, first, block)) return false;
  SpiTrace* trace = spi_->environment().trace;
  for (const Operands& o : operands) {
    // Results follow the operands' order, not address order.
    const std::uint8_t byte = block[byteAddressOf(*memory, o) - first];
    if (trace) {
      // Traced as the single instruction that reads the same byte.
      const SpiInstruction wire = encode(instruction, o);
      SpiAnswer answer{};
      for (std::size_t i = 0; i < wire.length; ++i)
        if (wire.readMask & (1u << i)) answer[i] = byte;
      traceInstruction(trace, operation, wire, answer, 0);
    }
    // Masked as run would mask the single read.
    results.push_back(static_cast<std::uint8_t>(byte & instruction.resultMask));
  }
  return true;
}

bool TAtmelChip::writeBlock(BlockMemory memory, std::span<const std::uint8_t> bytes, const BlockProgress& progress) {
  // AT89S53 writes never go as blocks.
  if (class_ == ChipClass::AT89S53) return false;
  // Flash with pages is written page by page, otherwise byte by byte; pageBytes is 2 * PageWords,
  // so 64 for 32-word pages.
  const bool paged = memory == BlockMemory::Flash && PageWords != 0;
  const Operation write = memory == BlockMemory::Eeprom ? Operation::WriteEeprom
                          : paged                       ? Operation::WriteProgramPage
                                                        : Operation::WriteProgramMemory;
  const Instruction* instruction = findInstruction(class_, write);
  if (!instruction) return false;
  const BlockWrite block{memory, 0, bytes, paged ? 2u * PageWords : 0u, waitAfter(*instruction)};
  SpiTrace* trace = spi_->environment().trace;
  // Without a trace, the caller's progress callback goes straight to the transport.
  if (!trace) return transport_->writeBlock(block, progress);
  // Traced as the single instructions the cable's firmware sends for the
  // bytes written, each with its chip's wait.
  const Instruction* load = paged ? findInstruction(class_, Operation::LoadProgramPage) : instruction;
  // Counts the bytes already traced, so each progress report traces only the newly written bytes.
  std::size_t traced = 0;
  return transport_->writeBlock(block, [&](std::size_t written) {
    for (; traced < written; ++traced) {
      const std::uint8_t data = bytes[traced];
      // EEPROM bytes are addressed directly; flash byte n is word n / 2 with high flag n & 1.
      const Operands operands = memory == BlockMemory::Eeprom
                                    ? Operands{static_cast<std::uint16_t>(traced), data, 0}
                                    : Operands{static_cast<std::uint16_t>(traced / 2), data,
                                               static_cast<std::uint8_t>(traced & 1u)};
      // Page loads carry no wait; for byte-by-byte writes, each byte carries the write wait.
      traceInstruction(trace, load->operation, encode(*load, operands), {}, paged ? 0 : block.waitUs);
      // A page write is traced after each full page and after the last byte: 100 bytes with
      // 64-byte pages trace it after bytes 64 and 100.
      if (paged && ((traced + 1) % block.pageBytes == 0 || traced + 1 == bytes.size()))
        traceInstruction(trace, write, encode(*instruction, {operands.address, 0, 0}), {}, block.waitUs);
    }
    if (progress) progress(written);
  });
}

std::vector<std::uint8_t> TAtmelChip::readRun(Operation operation, std::span<const Operands> operands) {
  const Instruction* instruction = findInstruction(class_, operation);
  if (!instruction) throw std::logic_error("the chip class has no such instruction");
  std::vector<std::uint8_t> results;
  results.reserve(operands.size());
  // The order of attempts is one block read first. Then come single runs when a wait is needed or
  // there is only one operand, else one batched transfer.
  if (readBlock(operation, *instruction, operands, results)) return results;
  if (waitAfter(*instruction) != 0 || operands.size() < 2) {
    for (const Operands& o : operands) results.push_back(run(operation, o));
    return results;
  }
  std::vector<SpiInstruction> wires;
  wires.reserve(operands.size());
  for (const Operands& o : operands) wires.push_back(encode(*instruction, o));
  // answers[i] belongs to wires[i].
  const std::vector<SpiAnswer> answers = transport_->transferAll(wires);
  SpiTrace* trace = spi_->environment().trace;
  for (std::size_t i = 0; i < wires.size(); ++i) {
    if (trace) traceInstruction(trace, operation, wires[i], answers[i], 0);
    results.push_back(static_cast<std::uint8_t>(resultOf(wires[i], answers[i]) & instruction->resultMask));
  }
  return results;
}

std::uint8_t TAtmelChip::ProgrammingEnable() {
  // The class's line sequence comes first; the return value is the masked byte that the enable
  // instruction reads.
  runLines(sequencesOf(class_).beforeEnable);
  return run(Operation::ProgrammingEnable);
}

void TAtmelChip::ChipErase() { run(Operation::ChipErase); }

// Only the lines change; no instruction is sent.
void TAtmelChip::EndProgramming() { runLines(sequencesOf(class_).endProgramming); }

std::uint8_t TAtmelChip::ReadProgramMemory(std::uint8_t h, std::uint16_t address) {
  // Operands are {address, data, high}; h selects the byte within the word.
  return run(Operation::ReadProgramMemory, {address, 0, h});
}

void TAtmelChip::LoadProgramPage(std::uint8_t h, std::uint16_t address, std::uint8_t data) {
  run(Operation::LoadProgramPage, {address, data, h});
}

void TAtmelChip::WriteProgramPage(std::uint16_t address) { run(Operation::WriteProgramPage, {address, 0, 0}); }

std::uint8_t TAtmelChip::ReadEeprom(std::uint16_t address) { return run(Operation::ReadEeprom, {address, 0, 0}); }

void TAtmelChip::WriteEeprom(std::uint16_t address, std::uint8_t data) {
  run(Operation::WriteEeprom, {address, data, 0});
}

// The signature index travels in the data field.
std::uint8_t TAtmelChip::ReadSignature(std::uint8_t index) { return run(Operation::ReadSignature, {0, index, 0}); }

void TAtmelChip::WriteFuseLow(std::uint8_t fuse) { run(Operation::WriteFuseLow, {0, fuse, 0}); }

void TAtmelChip::WriteFuseHigh(std::uint8_t fuse) { run(Operation::WriteFuseHigh, {0, fuse, 0}); }

std::uint8_t TAtmelChip::ReadFuseLow() { return run(Operation::ReadFuseLow); }

std::uint8_t TAtmelChip::ReadFuseHigh() { return run(Operation::ReadFuseHigh); }

// --- 8051 family ------------------------------------------------------------------

TAT89S::TAT89S(const IspEnvironment& environment, ChipClass chipClass) : TAtmelChip(environment, chipClass) {}

// Leaves the lines idle on destruction, and failures are only logged.
TAT89S::~TAT89S() { releaseLines(); }

TAT89S53::TAT89S53(const IspEnvironment& environment) : TAT89S(environment, ChipClass::AT89S53) {}

std::uint8_t TAT89S53::ReadCode(std::uint16_t address) { return run(Operation::ReadCode, {address, 0, 0}); }

void TAT89S53::WriteCode(std::uint16_t address, std::uint8_t data) {
  run(Operation::WriteCode, {address, data, 0});
}

// --- Classic AVR --------------------------------------------------------------------

std::uint32_t writeWaitForVoltage(double volts) {
  // The write wait, in microseconds, falls as the voltage rises: 3.3 V gives 9000, and anything
  // below 3.2 V gives 20000.
  if (volts >= 5.0) return 4'000;
  if (volts >= 4.0) return 6'000;
  if (volts >= 3.6) return 7'000;
  if (volts >= 3.2) return 9'000;
  return 20'000;
}

// The command set alone inserts no half-period at the clock edges; the
// chip built on it sets its own.
TAT90S23_44::TAT90S23_44(const IspEnvironment& environment) : TAtmelChip(environment, ChipClass::AT90S23_44) {
  Spi().HalfPeriod = 0;
}

TAT90S23_44::~TAT90S23_44() { releaseLines(); }

void TAT90S23_44::SetSupplyVoltage(double volts) {
  SupplyVoltage = volts;
  // Erase returns to the model's value and write follows the voltage; the other waits keep their
  // values.
  Waits.erase = chipModel(chipClass()).waits.erase;
  Waits.write = writeWaitForVoltage(volts);
}

void TAT90S23_44::WriteProgramMemory(std::uint8_t h, std::uint16_t address, std::uint8_t data) {
  run(Operation::WriteProgramMemory, {address, data, h});
}

std::uint16_t TAT90S23_44::ReadProgramWord(std::uint16_t address) {
  // The high byte is read first, then the low one: 0x12 and 0x34 give 0x1234.
  const std::uint8_t high = ReadProgramMemory(1, address);
  const std::uint8_t low = ReadProgramMemory(0, address);
  return static_cast<std::uint16_t>(high * 256 + low);
}

void TAT90S23_44::WriteProgramWord(std::uint16_t address, std::uint16_t word) {
  // The high byte is written first, mirroring ReadProgramWord.
  WriteProgramMemory(1, address, static_cast<std::uint8_t>(word >> 8));
  WriteProgramMemory(0, address, static_cast<std::uint8_t>(word & 0xFF));
}

void TAT90S23_44::WriteFuse(std::uint8_t fuse) { run(Operation::WriteFuse, {0, fuse, 0}); }

TAT90LS4433::TAT90LS4433(const IspEnvironment& environment) : TAT90S23_44(environment) {
  // Replaces the zero set by the base constructor.
  Spi().HalfPeriod = chipModel(ChipKind::AT90LS4433).halfPeriodUs;
}

// --- Paged AVRs ---------------------------------------------------------------------

TATMEGA8::TATMEGA8(const IspEnvironment& environment) : TAtmelChip(environment, ChipClass::ATMEGA8) {}

TATMEGA161::TATMEGA161(const IspEnvironment& environment) : TAtmelChip(environment, ChipClass::ATMEGA161) {}

void TATMEGA161::WriteFuse(std::uint8_t fuse) { run(Operation::WriteFuse, {0, fuse, 0}); }

TATTINY26::TATTINY26(const IspEnvironment& environment) : TAtmelChip(environment, ChipClass::ATTINY26) {}

}  // namespace quellor::isp
