#include "EventRecord.h"

namespace tx {

int eventRemainder(int objectNumber, int eventCode) {
  int r = ((objectNumber >> 8) & 0xFF) % 31;
  r = (r * 256 + (objectNumber & 0xFF)) % 31;
  r = (r * 256 + (eventCode & 0xFF)) % 31;
  return r;
}

int checkValueOf(int remainder) {
  const bool bit4 = remainder & 0x10;
  const bool bit1 = remainder & 0x02;
  return bit4 != bit1 ? remainder ^ 0x12 : remainder;
}

EventRecord makeEventRecord(int objectNumber, int startCode, int eventCode) {
  const int k = checkValueOf(eventRemainder(objectNumber, eventCode));
  return {static_cast<std::uint8_t>((startCode & 7) << 5 | 0x10 | ((objectNumber >> 8) & 0x0F)),
          static_cast<std::uint8_t>(objectNumber & 0xFF), static_cast<std::uint8_t>(eventCode & 0xFF),
          static_cast<std::uint8_t>(((objectNumber >> 12) & 0x07) << 5 | k)};
}

}  // namespace tx
