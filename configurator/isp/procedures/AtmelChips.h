#pragma once
// The command sets of the five Atmel microcontrollers. Each class turns its
// chip's serial programming instructions into byte transfers on its own
// TSPI, with the chip's reset sequence, idle line levels and waits, all
// read from the chip's row (ChipModels.h). One object lives for one
// programming run.
#include "InstructionSet.h"
#include "IspTransport.h"
#include "SPI.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quellor::isp {

class TAtmelChip {
 public:
  virtual ~TAtmelChip();
  TAtmelChip(const TAtmelChip&) = delete;
  TAtmelChip& operator=(const TAtmelChip&) = delete;

  // Reset sequence, then the enable instruction; returns the third byte.
  std::uint8_t ProgrammingEnable();
  void ChipErase();
  // Lets the chip run.
  void EndProgramming();

  TSPI& Spi() { return *spi_; }
  ChipClass chipClass() const { return class_; }

  // Readies the way to the chip before the first instruction: the claim of
  // the parallel port (TSPI::ClaimPort's result); a USB cable is already
  // open (0).
  std::int32_t ClaimLine(std::uint16_t port);
  // A wait, after whatever the transport still holds has gone out.
  void Delay(std::uint32_t microseconds);
  // How many read instructions are worth fetching in one run (1: one by one).
  std::size_t batchLimit() const { return std::max(transport_->batchLimit(), transport_->readBlockLimit()); }
  // The bytes a run of one read operation returns, each masked as its
  // single instruction would be. Reads of flash or EEPROM that cover a run
  // of addresses go as one block read where the cable has them.
  std::vector<std::uint8_t> readRun(Operation operation, std::span<const Operands> operands);
  // Writes `bytes` into the memory from byte address 0 with the cable's
  // block requests: flash in the chip's pages (PageWords) or byte by byte,
  // each page or byte with the wait its write instruction has. False, with
  // nothing sent: the cable has no requests that suit, and the caller sends
  // the single instructions. `progress` hears the bytes written so far.
  bool writeBlock(BlockMemory memory, std::span<const std::uint8_t> bytes, const BlockProgress& progress);

  ChipWaits Waits;
  // Words in a flash page (0: flash written byte by byte).
  std::uint16_t PageWords = 0;

 protected:
  TAtmelChip(const IspEnvironment& environment, ChipClass chipClass);

  std::uint8_t run(Operation operation, const Operands& operands = {});
  void runLines(std::span<const LineStep> steps);
  // The destructor's line levels; failures are logged (a destructor cannot
  // report them).
  void releaseLines() noexcept;

  // Operations some classes offer; each class makes its own public.
  std::uint8_t ReadProgramMemory(std::uint8_t h, std::uint16_t address);
  void LoadProgramPage(std::uint8_t h, std::uint16_t address, std::uint8_t data);
  void WriteProgramPage(std::uint16_t address);
  std::uint8_t ReadEeprom(std::uint16_t address);
  void WriteEeprom(std::uint16_t address, std::uint8_t data);
  std::uint8_t ReadSignature(std::uint8_t index);
  void WriteFuseLow(std::uint8_t fuse);
  void WriteFuseHigh(std::uint8_t fuse);
  std::uint8_t ReadFuseLow();
  std::uint8_t ReadFuseHigh();

 private:
  std::uint32_t waitAfter(const Instruction& instruction) const;
  // readRun as one block read; false when the cable or the operands do not
  // allow it (nothing sent then).
  bool readBlock(Operation operation, const Instruction& instruction, std::span<const Operands> operands,
                 std::vector<std::uint8_t>& results);

  std::unique_ptr<TSPI> spi_;
  std::unique_ptr<IspTransport> ownTransport_;  // the parallel port's, when no cable is given
  IspTransport* transport_;
  bool cable_;
  ChipClass class_;
};

// 8051 family with serial programming.
class TAT89S : public TAtmelChip {
 public:
  ~TAT89S() override;

 protected:
  TAT89S(const IspEnvironment& environment, ChipClass chipClass);
};

class TAT89S53 final : public TAT89S {
 public:
  explicit TAT89S53(const IspEnvironment& environment);
  // Code memory with 14-bit byte addresses.
  std::uint8_t ReadCode(std::uint16_t address);
  void WriteCode(std::uint16_t address, std::uint8_t data);
};

// Classic AVR.
class TAT90S23_44 : public TAtmelChip {
 public:
  explicit TAT90S23_44(const IspEnvironment& environment);
  ~TAT90S23_44() override;

  using TAtmelChip::ReadEeprom;
  using TAtmelChip::ReadProgramMemory;
  using TAtmelChip::ReadSignature;
  using TAtmelChip::WriteEeprom;
  void WriteProgramMemory(std::uint8_t h, std::uint16_t address, std::uint8_t data);
  // High byte (H = 1) first, then the low byte.
  std::uint16_t ReadProgramWord(std::uint16_t address);
  void WriteProgramWord(std::uint16_t address, std::uint16_t word);
  void WriteFuse(std::uint8_t fuse);
  // Sets the erase wait and the write wait that the supply voltage needs.
  void SetSupplyVoltage(double volts);

  std::uint8_t FuseByte = 0xFF;
  double SupplyVoltage = 5.0;
};

class TAT90LS4433 final : public TAT90S23_44 {
 public:
  explicit TAT90LS4433(const IspEnvironment& environment);
};

class TATMEGA8 final : public TAtmelChip {
 public:
  explicit TATMEGA8(const IspEnvironment& environment);
  using TAtmelChip::LoadProgramPage;
  using TAtmelChip::ReadEeprom;
  using TAtmelChip::ReadFuseHigh;
  using TAtmelChip::ReadFuseLow;
  using TAtmelChip::ReadProgramMemory;
  using TAtmelChip::ReadSignature;
  using TAtmelChip::WriteEeprom;
  using TAtmelChip::WriteFuseHigh;
  using TAtmelChip::WriteFuseLow;
  using TAtmelChip::WriteProgramPage;

  std::uint8_t FuseLow = 0xFF;
  std::uint8_t FuseHigh = 0xFF;
};

class TATMEGA161 final : public TAtmelChip {
 public:
  explicit TATMEGA161(const IspEnvironment& environment);
  using TAtmelChip::LoadProgramPage;
  using TAtmelChip::ReadEeprom;
  using TAtmelChip::ReadProgramMemory;
  using TAtmelChip::ReadSignature;
  using TAtmelChip::WriteEeprom;
  using TAtmelChip::WriteProgramPage;
  void WriteFuse(std::uint8_t fuse);

  std::uint8_t FuseByte = 0xFF;
};

class TATTINY26 final : public TAtmelChip {
 public:
  explicit TATTINY26(const IspEnvironment& environment);
  using TAtmelChip::LoadProgramPage;
  using TAtmelChip::ReadEeprom;
  using TAtmelChip::ReadFuseHigh;
  using TAtmelChip::ReadFuseLow;
  using TAtmelChip::ReadProgramMemory;
  using TAtmelChip::ReadSignature;
  using TAtmelChip::WriteEeprom;
  using TAtmelChip::WriteFuseHigh;
  using TAtmelChip::WriteFuseLow;
  using TAtmelChip::WriteProgramPage;

  std::uint8_t FuseLow = 0xFF;
  std::uint8_t FuseHigh = 0xFF;
};

// The write wait of a classic AVR at a supply voltage.
std::uint32_t writeWaitForVoltage(double volts);

}  // namespace quellor::isp
