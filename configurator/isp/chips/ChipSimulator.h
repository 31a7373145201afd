#pragma once
// One simulated chip on the programming lines. It follows its data sheet:
// samples MOSI on the rising SCK edge, shifts its answer out on MISO after
// the falling edge, enters programming mode only after its reset has been
// held long enough, keeps flash, page buffer, EEPROM, fuses and signature,
// and ignores instructions while a write or erase is still in progress, so
// a wait that is too short shows up as a failed verify.
#include "ChipModels.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace quellor::isp {

enum class ChipMemory { Flash, Eeprom };

struct ChipCounters {
  std::uint32_t enables = 0;
  std::uint32_t erases = 0;
  std::uint32_t pageWrites = 0;
  std::uint32_t flashWrites = 0;   // bytes written straight into flash
  std::uint32_t eepromWrites = 0;
  std::uint32_t fuseWrites = 0;
  std::uint32_t ignoredWhileBusy = 0;
  std::uint32_t unknown = 0;       // instructions the chip does not have
};

class ChipSimulator {
 public:
  explicit ChipSimulator(const ChipModel& model);
  explicit ChipSimulator(ChipKind kind) : ChipSimulator(chipModel(kind)) {}

  const ChipModel& model() const { return model_; }

  // The line levels at power-up (when the chip is plugged in).
  void powerUp(bool sck, bool reset, std::int64_t nowNs);
  // New levels of the three input lines; `now` gives the time in
  // nanoseconds and is asked only when the chip needs it (edges of RESET,
  // byte boundaries), as reading a clock costs more than a clock edge.
  using TimeSource = std::function<std::int64_t()>;
  void drive(bool sck, bool mosi, bool reset, const TimeSource& now);
  void drive(bool sck, bool mosi, bool reset, std::int64_t nowNs) {
    drive(sck, mosi, reset, [nowNs] { return nowNs; });
  }
  bool miso() const { return miso_; }
  // The cable lets go of the lines (unplugged): the board's resistors hold
  // SCK low and RESET at its running level.
  void linesReleased(std::int64_t nowNs) { drive(false, false, !model_.resetActiveHigh, nowNs); }

  bool inProgrammingMode() const { return programming_; }
  bool isBusy(std::int64_t nowNs) const { return nowNs < busyUntil_; }

  std::vector<std::uint8_t>& flash() { return flash_; }
  std::vector<std::uint8_t>& eeprom() { return eeprom_; }
  const std::vector<std::uint8_t>& flash() const { return flash_; }
  const std::vector<std::uint8_t>& eeprom() const { return eeprom_; }
  std::uint8_t fuseLow() const { return fuseLow_; }
  std::uint8_t fuseHigh() const { return fuseHigh_; }
  const ChipCounters& counters() const { return counters_; }
  void resetCounters() { counters_ = {}; }

  // --- Faults ------------------------------------------------------------------
  // Never answers the programming enable instruction.
  void setRefusesProgramming(bool refuses) { refuses_ = refuses; }
  // The first write or erase never finishes.
  void setStuckBusy(bool stuck) { stuckBusy_ = stuck; }
  // Reads of one memory byte come back with these bits flipped.
  void flipOnRead(ChipMemory memory, std::uint32_t address, std::uint8_t bits);
  void setBusyTimes(const BusyTimes& busy) { busy_ = busy; }

 private:
  bool resetActive(bool reset) const { return reset == model_.resetActiveHigh; }
  void startInstruction();
  void byteReceived(std::int64_t nowNs);
  void execute(std::int64_t nowNs);
  std::uint8_t answerFor(std::size_t position, std::int64_t nowNs);
  std::uint8_t readValue(SimAction action);
  bool beginWrite(std::int64_t nowNs, std::uint32_t busyUs);
  std::uint32_t wordAddress() const;
  std::uint32_t eepromAddress() const;
  std::uint8_t applyFlip(ChipMemory memory, std::uint32_t address, std::uint8_t value) const;
  static std::uint8_t fuseValue(const FuseCell& cell, std::uint8_t value);

  const ChipModel& model_;
  BusyTimes busy_;
  std::vector<std::uint8_t> flash_;
  std::vector<std::uint8_t> eeprom_;
  std::vector<std::uint8_t> pageBuffer_;
  std::uint8_t fuseLow_ = 0xFF;
  std::uint8_t fuseHigh_ = 0xFF;

  bool sck_ = false;
  bool reset_ = false;
  bool programming_ = false;
  std::int64_t resetSince_ = 0;
  std::int64_t busyUntil_ = std::numeric_limits<std::int64_t>::min();

  std::uint8_t bytes_[4] = {};
  std::size_t position_ = 0;   // byte of the instruction being shifted
  int bits_ = 0;               // bits of that byte received
  std::uint8_t shiftIn_ = 0;
  std::uint8_t answer_ = 0xFF; // byte being shifted out
  bool loadAnswer_ = false;    // the next falling edge starts a new answer byte
  bool miso_ = true;

  bool refuses_ = false;
  bool stuckBusy_ = false;
  struct Flip {
    ChipMemory memory;
    std::uint32_t address;
    std::uint8_t bits;
  };
  std::vector<Flip> flips_;
  ChipCounters counters_;
};

}  // namespace quellor::isp
