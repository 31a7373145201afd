/*
 * Bytes with their readMask bit set are read instead of written; answer bytes beyond length stay
 * 0.
 */
#include "SpiTransport.h"

namespace quellor::isp {

SpiAnswer SpiTransport::transfer(const SpiInstruction& instruction) {
  SpiAnswer answer{};
  for (std::size_t i = 0; i < instruction.length; ++i) {
    if (instruction.readMask & (1u << i)) answer[i] = spi_.ReadByte();
    else spi_.WriteByte(instruction.bytes[i]);
  }
  return answer;
}

}  // namespace quellor::isp
