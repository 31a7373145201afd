#pragma once
// The 4 KB code flash of a simulated transmitter chip. Programming can only
// clear bits (an unerased cell keeps its zeros); erasing sets every byte to
// 0xFF. A read fault makes chosen bits of one cell read back inverted.
#include <array>
#include <cstdint>

namespace tx::sim {

class FlashMemory {
 public:
  static constexpr int kSize = 4096;

  FlashMemory() { erase(); }
  void erase() { bytes_.fill(0xFF); }
  void program(int address, std::uint8_t value) { bytes_[index(address)] &= value; }
  std::uint8_t read(int address) const {
    const int i = index(address);
    return static_cast<std::uint8_t>(bytes_[i] ^ (i == faultAddress_ ? faultMask_ : 0));
  }
  // What the cells hold, without read faults.
  const std::array<std::uint8_t, kSize>& cells() const { return bytes_; }
  void setReadFault(int address, std::uint8_t invertedBits) {
    faultAddress_ = index(address);
    faultMask_ = invertedBits;
  }
  void clearReadFault() { faultAddress_ = -1; }

 private:
  static int index(int address) { return address & (kSize - 1); }
  std::array<std::uint8_t, kSize> bytes_{};
  int faultAddress_ = -1;
  std::uint8_t faultMask_ = 0;
};

}  // namespace tx::sim
