#pragma once
// The 4-byte event record the transmitter sends: start code C (1-7), object
// number N (1001-32000, 15 bits stored), event code E and a 5-bit check value.
//
//   byte 0: C in bits 7-5, bit 4 set, bits 11-8 of N in bits 3-0
//   byte 1: bits 7-0 of N
//   byte 2: E
//   byte 3: bits 14-12 of N in bits 7-5, the check value K in bits 4-0
#include <array>
#include <cstdint>

namespace tx {

using EventRecord = std::array<std::uint8_t, 4>;

inline constexpr EventRecord kEmptyRecord{0, 0, 0, 0};

// (N * 256 + E) mod 31, worked out byte by byte, high byte first.
int eventRemainder(int objectNumber, int eventCode);
// The remainder with bits 4 and 1 swapped when exactly one of them is set.
int checkValueOf(int remainder);
EventRecord makeEventRecord(int objectNumber, int startCode, int eventCode);

}  // namespace tx
