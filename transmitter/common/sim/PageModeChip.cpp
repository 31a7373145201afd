#include "PageModeChip.h"

#include "ChipInstructions.h"

namespace tx::sim {
namespace {
constexpr std::uint8_t kRunBit = 0x40;
constexpr std::uint8_t kDeselectBit = 0x20;
constexpr int kPageSize = 32;
}  // namespace

void PageModeChip::programmerReset() {
  running_ = true;
  selected_ = false;
  enabled_ = false;
  instruction_.clear();
}

void PageModeChip::controlWord(std::uint8_t word, double now) {
  if (word & kRunBit) {
    programmerReset();
    return;
  }
  running_ = false;
  const bool selectLow = !(word & kDeselectBit);
  if (selectLow && !selected_) {
    selected_ = true;
    instruction_.clear();
    ignoreCurrent_ = now < busyUntil_;
    if (ignoreCurrent_) ++ignored_;
  } else if (!selectLow && selected_) {
    selected_ = false;
    execute(now);
  }
}

void PageModeChip::clockIn(std::uint8_t value, double) {
  if (running_ || !selected_ || ignoreCurrent_) return;
  instruction_.push_back(value);
}

bool PageModeChip::isPageRead() const {
  return instruction_.size() >= 4 && instruction_[0] == chip::kPrefix && instruction_[1] == chip::kReadPage;
}

std::uint8_t PageModeChip::presented() const {
  if (running_ || !selected_ || ignoreCurrent_ || !enabled_ || !isPageRead()) return 0xFF;
  const int base = (instruction_[2] << 8 | instruction_[3]) & ~(kPageSize - 1);
  const int offset = (instruction_[3] + static_cast<int>(instruction_.size()) - 4) & (kPageSize - 1);
  return flash_.read(base + offset);
}

void PageModeChip::execute(double now) {
  if (ignoreCurrent_ || instruction_.size() < 2 || instruction_[0] != chip::kPrefix) return;
  const std::uint8_t op = instruction_[1];
  if (op == chip::kEnable[1]) {
    if (instruction_.size() == 3 && instruction_[2] == chip::kEnable[2]) enabled_ = true;
    return;
  }
  if (!enabled_) return;
  if (op == chip::kErase && instruction_.size() == 2) {
    flash_.erase();
    busyUntil_ = now + timing_.eraseSeconds;
  } else if (op == chip::kWritePage && instruction_.size() >= 4) {
    const int base = (instruction_[2] << 8 | instruction_[3]) & ~(kPageSize - 1);
    for (std::size_t i = 4; i < instruction_.size(); ++i)
      flash_.program(base + ((instruction_[3] + static_cast<int>(i) - 4) & (kPageSize - 1)), instruction_[i]);
    busyUntil_ = now + timing_.pageWriteSeconds;
  }
}

}  // namespace tx::sim
