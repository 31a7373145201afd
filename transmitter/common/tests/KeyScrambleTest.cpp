/*
 * Tests the key-text scramble. scrambleKeyText turns a 16-hex-digit key text into its stored form,
 * and the same call turns it back. It keeps the first and last two characters and leaves any other
 * text untouched. KeyScrambleGenerator is the linear congruential source of the values that change
 * the six middle bytes.
 */
#include "KeyScramble.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Sixteen upper-case hex digits drawn from the given generator: the shape that scrambleKeyText
// acts on.
QString randomKeyText(std::mt19937& rng) {
  static const char digits[] = "0123456789ABCDEF";
  QString text;
  for (int i = 0; i < 16; ++i) text += QLatin1Char(digits[rng() % 16]);
  return text;
}

TEST(KeyScramble, StoredEntryTurnsBackIntoTheShownText) {
  std::mt19937 rng(12345);
  int changed = 0;
  for (int i = 0; i < 2000; ++i) {
    const QString text = randomKeyText(rng);
    const QString stored = tx::scrambleKeyText(text);
    EXPECT_EQ(tx::scrambleKeyText(stored), text);
    EXPECT_EQ(stored.left(2), text.left(2));
    EXPECT_EQ(stored.right(2), text.right(2));
    EXPECT_EQ(stored, stored.toUpper());
    if (stored.mid(2, 12) != text.mid(2, 12)) ++changed;
  }
  // The fixed seed makes the run repeatable. At most 9 of the 2000 texts may keep their middle
  // twelve digits.
  EXPECT_GT(changed, 1990);
}

TEST(KeyScramble, OtherTextsAreKeptAsTheyAre) {
  // Texts that are empty, 3 or 17 characters long, or that hold non-hex or lower-case characters
  // are returned as given.
  const QString cases[] = {QString(), QStringLiteral("ABC"), QStringLiteral("00112233445566778"),
                           QStringLiteral("00112233445566zz"), QStringLiteral("a0112233445566ff"),
                           QStringLiteral("Ключ-контакт 0001")};
  for (const QString& text : cases) EXPECT_EQ(tx::scrambleKeyText(text), text);
}

TEST(KeyScramble, GeneratorStepsAndDrawsAsDescribed) {
  // Worked by hand from seed <- seed * 134775813 + 1 and draw = (seed * R) >> 32.
  tx::KeyScrambleGenerator g(0x5A17 ^ 0x3C);
  std::uint32_t seed = 0x5A17 ^ 0x3C;
  for (int i = 0; i < 6; ++i) {
    seed = seed * 134775813u + 1u;
    const auto expected = static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * 65521u) >> 32);
    EXPECT_EQ(g.next(65521), expected);
    EXPECT_LT(expected, 65521u);
  }
  // And the scramble uses exactly those draws on the six middle bytes.
  const QString text = QStringLiteral("3C00000000000001");
  const QString stored = tx::scrambleKeyText(text);
  tx::KeyScrambleGenerator again(tx::kKeyScrambleConstant ^ 0x3C);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(stored.mid(2 + 2 * i, 2).toInt(nullptr, 16), static_cast<int>(again.next(tx::kKeyScrambleRange) & 0xFF));
}

}  // namespace
