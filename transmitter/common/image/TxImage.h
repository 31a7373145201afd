#pragma once
// The transmitter's 4096-byte program image with its write position. The
// builder appends at the position; the unpadded length L is what goes to a
// file, the 0xFF-padded whole is what goes to the chip.
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace tx {

class TxImage {
 public:
  static constexpr int kSize = 4096;

  TxImage() { bytes_.fill(0xFF); }

  void seek(int position) {
    if (position < 0 || position > kSize) throw std::out_of_range("image position outside 4096 bytes");
    position_ = position;
  }
  void append(std::uint8_t b) {
    if (position_ >= kSize) throw std::out_of_range("image full");
    bytes_[static_cast<std::size_t>(position_++)] = b;
  }
  void append(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) append(b);
  }
  void appendRepeated(std::uint8_t b, int count) {
    for (int i = 0; i < count; ++i) append(b);
  }
  // Ends the image: L is the position reached, the rest becomes 0xFF.
  void finish() {
    length_ = position_;
    for (int i = position_; i < kSize; ++i) bytes_[static_cast<std::size_t>(i)] = 0xFF;
  }

  // Built from a generated placeholder template, not the maker's code: the
  // form asks before such an image goes to a real chip.
  bool fromPlaceholder() const { return fromPlaceholder_; }
  void setFromPlaceholder(bool placeholder) { fromPlaceholder_ = placeholder; }

  int position() const { return position_; }
  int length() const { return length_; }
  const std::array<std::uint8_t, kSize>& bytes() const { return bytes_; }
  std::uint8_t operator[](int i) const { return bytes_.at(static_cast<std::size_t>(i)); }
  std::array<std::uint8_t, kSize>& mutableBytes() { return bytes_; }

 private:
  std::array<std::uint8_t, kSize> bytes_{};
  int position_ = 0;
  int length_ = 0;
  bool fromPlaceholder_ = false;
};

}  // namespace tx
