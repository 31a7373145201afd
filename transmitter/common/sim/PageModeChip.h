#pragma once
// An AT89LP4052 on its serial programming interface. Control word bit 6 set
// lets the chip run (and leaves programming mode); bit 5 is the slave select,
// low while an instruction is shifted in, and the instruction is carried out
// when it goes high again. Instructions (each opened by 0xAA): programming
// enable AC 53, chip erase 8A, write code page 50 ah al d0..d31, read code
// page 30 ah al then data out. Erase and page write keep the chip busy; an
// instruction begun while busy is ignored, as the data sheet says.
#include "SimulatedChip.h"

#include <vector>

namespace tx::sim {

struct PageChipTiming {
  double eraseSeconds = 0.009;
  double pageWriteSeconds = 0.004;
};

class PageModeChip final : public SimulatedChip {
 public:
  explicit PageModeChip(PageChipTiming timing = {}) : timing_(timing) {}

  void programmerReset() override;
  void controlWord(std::uint8_t word, double now) override;
  void clockIn(std::uint8_t value, double now) override;
  std::uint8_t presented() const override;

  bool programmingEnabled() const { return enabled_; }
  int ignoredInstructions() const { return ignored_; }

 private:
  bool isPageRead() const;
  void execute(double now);

  PageChipTiming timing_;
  bool running_ = true;
  bool selected_ = false;
  bool enabled_ = false;
  bool ignoreCurrent_ = false;
  int ignored_ = 0;
  double busyUntil_ = -1;
  std::vector<std::uint8_t> instruction_;
};

}  // namespace tx::sim
