/*
 * Tests the command framing and its inverse. frameCommand moves bit 7 of the data byte into bit 0
 * of the code byte and keeps the data's low seven bits. BitReverse mirrors a byte. unframePair
 * rebuilds code and data from a received pair, or refuses the pair. A round trip over even codes
 * 0x80-0xEE ties framing and unframing together.
 */
#include "Framing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FrameCase {
  std::uint8_t code;
  std::uint8_t data;
  std::vector<std::uint8_t> wire;
};

// For example, code 0xC2 with data 0xA5 (bit 7 set) goes out as 0xC3, 0x25. The cases with codes
// 0xF1, 0xF3 and 0xF8 expect the code byte alone, whatever the data.
TEST(Framing, CommandsGoOutWithBit7OfTheDataInBit0OfTheCode) {
  const FrameCase cases[] = {
      {0xC2, 0xA5, {0xC3, 0x25}}, {0xC6, 0x20, {0xC6, 0x20}}, {0xC6, 0x80, {0xC7, 0x00}},
      {0xC6, 0x7F, {0xC6, 0x7F}}, {0xD0, 0xFF, {0xD1, 0x7F}}, {0xF3, 0x55, {0xF3}},
      {0xF1, 0x00, {0xF1}},       {0xF8, 0x80, {0xF8}},
  };
  for (const FrameCase& c : cases) {
    const tx::Frame f = tx::frameCommand(c.code, c.data);
    EXPECT_EQ(std::vector<std::uint8_t>(f.bytes, f.bytes + f.size), c.wire) << std::hex << int(c.code) << " " << int(c.data);
  }
}

TEST(Framing, BitReverseMirrorsTheByte) {
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {
      {0x01, 0x80}, {0x0F, 0xF0}, {0xA5, 0xA5}, {0x30, 0x0C}, {0x00, 0x00}, {0xFF, 0xFF}, {0x12, 0x48}};
  for (auto [in, out] : cases) {
    EXPECT_EQ(tx::BitReverse(in), out) << std::hex << int(in);
    EXPECT_EQ(tx::BitReverse(out), in);
  }
  // Every byte value is checked: bit i of the input must land at bit 7 - i of the result.
  for (int b = 0; b < 256; ++b) {
    const auto r = tx::BitReverse(static_cast<std::uint8_t>(b));
    for (int i = 0; i < 8; ++i) EXPECT_EQ((b >> i) & 1, (r >> (7 - i)) & 1);
  }
}

TEST(Framing, UnframingRestoresBit7AndRefusesBrokenPairs) {
  const auto ok = tx::unframePair(0xC1, 0x00);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->code, 0xC0);
  EXPECT_EQ(ok->data, 0x80);
  EXPECT_FALSE(tx::unframePair(0x41, 0x00));  // first byte without bit 7
  EXPECT_FALSE(tx::unframePair(0xC0, 0x80));  // data byte with bit 7
  // Only even codes are used, because bit 0 of the first byte carries data bit 7. Data steps by 7,
  // so values from both halves of the byte are covered.
  for (int code = 0x80; code < 0xF0; code += 2)
    for (int data = 0; data < 256; data += 7) {
      const tx::Frame f = tx::frameCommand(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(data));
      const auto back = tx::unframePair(f.bytes[0], f.bytes[1]);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->code, code);
      EXPECT_EQ(back->data, data);
    }
}

}  // namespace
