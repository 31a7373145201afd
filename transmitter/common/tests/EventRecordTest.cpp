/*
 * Checks four-byte event records against known examples, tests the bit swap that gives the check
 * value, and decodes records over a grid of object numbers and event codes field by field.
 */
#include "EventRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(EventRecord, KnownRecords) {
  struct Case {
    int object, start, code;
    tx::EventRecord record;
  };
  const Case cases[] = {
      {1001, 1, 97, {0x33, 0xE9, 0x61, 0x1C}},
      {1001, 1, 0, {0x33, 0xE9, 0x00, 0x18}},
      {32000, 7, 0, {0xFD, 0x00, 0x00, 0xF0}},
  };
  for (const Case& c : cases) EXPECT_EQ(tx::makeEventRecord(c.object, c.start, c.code), c.record) << c.object << "/" << c.code;
}

TEST(EventRecord, CheckValueSwapsBits4And1OnlyWhenExactlyOneIsSet) {
  // Bits 4 and 1 swap when exactly one is set: 16 gives 2, 14 gives 28, 29 gives 15. With both set
  // (18, 19, 30) or neither (0, 1), the value stays.
  const std::pair<int, int> cases[] = {{30, 30}, {0, 0}, {18, 18}, {16, 2}, {2, 16}, {14, 28}, {1, 1}, {29, 15}, {19, 19}};
  for (auto [remainder, k] : cases) EXPECT_EQ(tx::checkValueOf(remainder), k) << remainder;
}

TEST(EventRecord, RemainderIsTheLongDivisionOfNTimes256PlusE) {
  for (int n = 1001; n <= 32000; n += 337)
    for (int e = 0; e < 256; e += 17) {
      EXPECT_EQ(tx::eventRemainder(n, e), (n * 256 + e) % 31);
      const tx::EventRecord r = tx::makeEventRecord(n, 3, e);
      // Decode independently: the fields come back and K matches.
      EXPECT_EQ(r[0] >> 5, 3);
      EXPECT_EQ(r[0] & 0x10, 0x10);
      EXPECT_EQ(((r[3] >> 5) << 12) | ((r[0] & 0x0F) << 8) | r[1], n);
      EXPECT_EQ(r[2], e);
      EXPECT_EQ(r[3] & 0x1F, tx::checkValueOf((n * 256 + e) % 31));
    }
}

}  // namespace
