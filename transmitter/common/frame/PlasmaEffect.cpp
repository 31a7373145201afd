#include "PlasmaEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tx {
namespace {

// clang-format off
constexpr std::array<std::uint32_t, PlasmaEffect::kColours> kColourTable{
  0xFF0000,  // red
  0xFFFF00,  // yellow
  0xFF00FF,  // magenta
  0xFFA500,  // orange
  0xFFC0CB,  // pink
  0xEE82EE,  // violet
  0x4B0A5A,  // dark purple
  0x008080,  // teal
  0x00A000,  // green
  0x00FF7F,  // spring green
  0x00FF7F,  // spring green
  0x800080,  // purple
  0xFF0000,  // red again
};
// clang-format on

std::uint32_t channel(std::uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

}  // namespace

const std::array<std::uint32_t, PlasmaEffect::kColours>& PlasmaEffect::colours() { return kColourTable; }

PlasmaEffect::PlasmaEffect() {
  for (int i = 0; i < kSize; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / kSize;
    sine_[static_cast<std::size_t>(i)] = wrap(static_cast<int>(std::trunc(512.0 * std::sin(angle))) + 512);
    cosine_[static_cast<std::size_t>(i)] = wrap(static_cast<int>(std::trunc(512.0 * std::cos(angle))) + 512);
  }
  // 12 even stretches between the 13 colours; entry 0 is the first colour
  // and entry 1023 the last.
  constexpr int kStretches = kColours - 1;
  for (int i = 0; i < kSize; ++i) {
    const double position = static_cast<double>(i) * kStretches / (kSize - 1);
    const int from = std::min(static_cast<int>(position), kStretches - 1);
    const double t = position - from;
    std::uint32_t rgb = 0;
    for (int shift : {16, 8, 0}) {
      const double a = channel(kColourTable[static_cast<std::size_t>(from)], shift);
      const double b = channel(kColourTable[static_cast<std::size_t>(from + 1)], shift);
      rgb |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    palette_[static_cast<std::size_t>(i)] = rgb;
  }
}

std::uint32_t PlasmaEffect::pixel(int x, int y) const {
  const int a = sine(y + u_);
  const int c = cosine(y + v_);
  const std::uint32_t blue = palette(c + sine(x + a)) & 0x0000FF;
  const std::uint32_t green = palette(sine(a + c) - x - a) & 0x00FF00;
  const std::uint32_t red = palette(c + sine(x - a)) & 0xFF0000;
  return 0xFF000000u | red | green | blue;
}

void PlasmaEffect::renderFrame(std::uint32_t* pixels, int width, int height, int bytesPerLine) {
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * bytesPerLine);
    const int a = sine(y + u_);
    const int c = cosine(y + v_);
    const int greenBase = sine(a + c) - a;  // green index of pixel x: greenBase - x
    for (int x = 0; x < width; ++x) {
      row[x] = 0xFF000000u | (palette(c + sine(x - a)) & 0xFF0000) | (palette(greenBase - x) & 0x00FF00) |
               (palette(c + sine(x + a)) & 0x0000FF);
    }
  }
  advance();
}

void PlasmaEffect::advance() {
  u_ = wrap(u_ + 2);
  v_ = wrap(v_ + 1);
}

}  // namespace tx
