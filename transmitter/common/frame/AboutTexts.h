#pragma once
// The fixed texts of the About window. They are kept scrambled in the
// program (each character XORed with a running 16-bit key when the program
// is compiled) and unscrambled when the window is drawn.
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>

namespace tx {

inline constexpr std::uint16_t kAboutTextSeed = 0x4E75;

constexpr std::uint16_t nextAboutKey(std::uint16_t key) { return static_cast<std::uint16_t>(key * 31u + 7u); }

template <std::size_t N>
struct ScrambledText {
  std::array<char16_t, N - 1> chars{};  // without the terminating zero
};

template <std::size_t N>
consteval ScrambledText<N> scrambleText(const char16_t (&text)[N]) {
  ScrambledText<N> out;
  std::uint16_t key = kAboutTextSeed;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    out.chars[i] = static_cast<char16_t>(text[i] ^ key);
    key = nextAboutKey(key);
  }
  return out;
}

QString unscrambleText(const char16_t* chars, std::size_t size);

template <std::size_t N>
QString unscrambleText(const ScrambledText<N>& text) {
  return unscrambleText(text.chars.data(), text.chars.size());
}

// The lines under the program's caption, top to bottom.
QStringList aboutLines();

}  // namespace tx
