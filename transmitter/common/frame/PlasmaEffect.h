#pragma once
// The moving plasma of the About window. Two 1024-entry tables,
//   S[i] = (trunc(512 sin(2 pi i / 1024)) + 512) mod 1024, and C the same with cos,
// a 1024-entry palette blended evenly through 13 colours, and two phases u
// and v that grow by 2 and 1 each frame. Row y takes a = S[(y + u) mod 1024]
// and c = C[(y + v) mod 1024]; pixel x of the row takes
//   blue  from palette[(c + S[(x + a) mod 1024]) mod 1024],
//   green from palette[(S[(a + c) mod 1024] - x - a) mod 1024],
//   red   from palette[(c + S[(x - a) mod 1024]) mod 1024].
// Indices are taken modulo 1024 into 0..1023, also when they come out
// negative. Pure computation: the window shows the frames.
#include <array>
#include <cstdint>

namespace tx {

class PlasmaEffect {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kColours = 13;

  PlasmaEffect();

  // The 13 colours the palette runs through, as 0xRRGGBB.
  static const std::array<std::uint32_t, kColours>& colours();

  // Draws one frame with the current phases into rows of 0xFFRRGGBB pixels
  // (bytesPerLine apart), then moves the phases on.
  void renderFrame(std::uint32_t* pixels, int width, int height, int bytesPerLine);
  std::uint32_t pixel(int x, int y) const;
  void advance();

  int sine(int i) const { return sine_[static_cast<std::size_t>(wrap(i))]; }
  int cosine(int i) const { return cosine_[static_cast<std::size_t>(wrap(i))]; }
  std::uint32_t palette(int i) const { return palette_[static_cast<std::size_t>(wrap(i))]; }
  int u() const { return u_; }
  int v() const { return v_; }

  static constexpr int wrap(int i) { return i & (kSize - 1); }

 private:
  std::array<int, kSize> sine_{};
  std::array<int, kSize> cosine_{};
  std::array<std::uint32_t, kSize> palette_{};
  int u_ = 0;
  int v_ = 0;
};

}  // namespace tx
