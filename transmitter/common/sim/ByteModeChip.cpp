#include "ByteModeChip.h"

namespace tx::sim {

void ByteModeChip::programmerReset() {
  address_ = 0;
  ready_ = false;
  erasing_ = false;
  lastWord_ = 0;
}

void ByteModeChip::controlWord(std::uint8_t word, double now) {
  if (erasing_) {
    erasing_ = false;
    if (now - eraseStart_ >= eraseSeconds_) flash_.erase();
  }
  if (lastWord_ == 0x33 && word == 0x13) {
    erasing_ = true;
    eraseStart_ = now;
    ready_ = false;
  } else if (lastWord_ == 0xA7 && word == 0x67) {
    ready_ = true;
    address_ = 0;
  } else if (word == 0x33) {
    ready_ = false;
  }
  lastWord_ = word;
}

std::uint8_t ByteModeChip::programNext(std::uint8_t value, double) {
  const int a = address_;
  address_ = (address_ + 1) % FlashMemory::kSize;
  if (ready_) flash_.program(a, value);
  return flash_.read(a);
}

}  // namespace tx::sim
