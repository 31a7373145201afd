/*
 * Drives the SPI lines by bit-banging an FTDI adapter. Every line change and clock edge becomes
 * one byte queued in pending_, and flush sends the whole queue in one exchange and gets back the
 * pins sampled at each byte. Posted instructions and line changes only queue; a delay, a
 * transferAll batch or a full buffer sends them. transferAll records where each instruction starts
 * in the queue, so decode can pick its MISO bits out of the returned bytes, and levels_ mirrors
 * the output pins so each queued byte changes only the intended line.
 */
#include "FtdiTransport.h"

#include "PortError.h"
#include "UsbCableTexts.h"

#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <utility>

namespace quellor::isp {

FtdiTransport::FtdiTransport(std::unique_ptr<FtdiPort> port, Clock& clock, FtdiPinMap pins, bool simulated)
    : port_(std::move(port)), clock_(clock), pins_(pins), simulated_(simulated) {}

void FtdiTransport::open() {
  if (opened_) return;
  // The waits are timed like the parallel port's: the measured clock plus 10 %.
  if (speed_ == 0.0) speed_ = clock_.MeasureCpuMHz() * 1.1;
  port_->open(pins_.outputMask());
  // The port opens with every output low, so the mirror starts at 0 too.
  levels_ = 0;
  pending_.clear();
  opened_ = true;
}

void FtdiTransport::close() noexcept {
  if (!opened_) return;
  // The idle levels the chip object left on its way out still go out.
  try {
    if (!pending_.empty()) flush();
  } catch (const std::exception& e) {
    qWarning("FTDI: the last line levels were not sent: %s", e.what());
  }
  pending_.clear();
  opened_ = false;
  port_->close();
}

std::size_t FtdiTransport::batchLimit() const {
  // With the default 16384-byte exchange and 4-byte instructions taking 65 bytes each, 252
  // instructions fit in one batch.
  return std::max<std::size_t>(1, port_->maxExchange() / encodedSize(SpiInstruction{}));
}

void FtdiTransport::makeRoom(std::size_t bytes) {
  // Bytes flushed here are dropped unread, which only suits posted instructions and line changes;
  // transferAll collects its answers before this can fire.
  if (!pending_.empty() && pending_.size() + bytes > port_->maxExchange()) flush();
}

void FtdiTransport::setLine(std::uint8_t pin, bool level) {
  makeRoom(1);
  if (level) levels_ = static_cast<std::uint8_t>(levels_ | (1u << pin));
  else levels_ = static_cast<std::uint8_t>(levels_ & ~(1u << pin));
  pending_.push_back(levels_);
}

void FtdiTransport::setReset(bool level) { setLine(pins_.reset, level); }
void FtdiTransport::setSck(bool level) { setLine(pins_.sck, level); }

void FtdiTransport::delay(std::uint32_t microseconds) {
  // Queued edges must reach the chip before the wait begins, so that the wait follows them.
  if (!pending_.empty()) flush();
  clock_.DelayMicroseconds(microseconds, speed_);
}

std::size_t FtdiTransport::append(const SpiInstruction& instruction) {
  makeRoom(encodedSize(instruction));
  const std::size_t start = pending_.size();
  const std::uint8_t sck = static_cast<std::uint8_t>(1u << pins_.sck);
  const std::uint8_t mosi = static_cast<std::uint8_t>(1u << pins_.mosi);
  for (std::size_t i = 0; i < instruction.length; ++i) {
    const bool read = (instruction.readMask & (1u << i)) != 0;
    // Read bytes clock out zeros on MOSI.
    const std::uint8_t value = read ? 0 : instruction.bytes[i];
    for (int bit = 7; bit >= 0; --bit) {
      std::uint8_t levels = static_cast<std::uint8_t>(levels_ & ~sck);
      levels = ((value >> bit) & 1u) ? static_cast<std::uint8_t>(levels | mosi)
                                      : static_cast<std::uint8_t>(levels & ~mosi);
      pending_.push_back(levels);                                  // MOSI set, SCK low
      pending_.push_back(static_cast<std::uint8_t>(levels | sck)); // rising edge: the chip samples MOSI
      levels_ = levels;
    }
  }
  pending_.push_back(levels_);  // SCK down again; the pins read here show the last bit
  // The queue offset of this instruction's first byte, which decode uses to locate its samples.
  return start;
}

std::vector<std::uint8_t> FtdiTransport::flush() {
  if (!opened_) throw PortError(text::kUsbCableGone.arg(name()));
  std::vector<std::uint8_t> in(pending_.size(), 0);
  const std::size_t got = port_->exchange(pending_, in);
  const std::size_t sent = pending_.size();
  pending_.clear();
  // The queue is already cleared, so nothing is resent after a short read.
  if (got != sent) throw PortError(text::kUsbShortRead.arg(name()).arg(got).arg(sent));
  return in;
}

SpiAnswer FtdiTransport::decode(const SpiInstruction& instruction, const std::vector<std::uint8_t>& in,
                                std::size_t start) const {
  // The chip puts a bit on MISO after a falling edge; it is read in the byte
  // that follows the rising edge, while SCK is still high.
  SpiAnswer answer{};
  for (std::size_t i = 0; i < instruction.length; ++i) {
    std::uint8_t value = 0;
    for (std::size_t bit = 0; bit < 8; ++bit) {
      const std::size_t n = 8 * i + bit;
      // Bit n's rising edge is the byte at start+2n+1, and the byte read at start+2n+2 shows the
      // pins after it took effect, with SCK high. For a 4-byte instruction the last bit, n=31,
      // lands on start+64, the trailing SCK-low byte counted by encodedSize.
      const bool miso = (in[start + 2 * n + 2] >> pins_.miso) & 1u;
      value = static_cast<std::uint8_t>((value << 1) | (miso ? 1 : 0));
    }
    answer[i] = value;
  }
  return answer;
}

SpiAnswer FtdiTransport::transfer(const SpiInstruction& instruction) {
  return transferAll(std::span<const SpiInstruction>(&instruction, 1)).front();
}

void FtdiTransport::post(const SpiInstruction& instruction) { append(instruction); }

std::vector<SpiAnswer> FtdiTransport::transferAll(std::span<const SpiInstruction> instructions) {
  std::vector<SpiAnswer> answers(instructions.size());
  std::vector<std::pair<std::size_t, std::size_t>> waiting;  // instruction, first byte in pending_
  auto collect = [&] {
    if (waiting.empty()) return;
    const std::vector<std::uint8_t> in = flush();
    for (const auto& [index, start] : waiting) answers[index] = decode(instructions[index], in, start);
    waiting.clear();
  };
  for (std::size_t i = 0; i < instructions.size(); ++i) {
    // Answers are decoded before the queue would overflow, because append's makeRoom would
    // otherwise flush the waiting instructions' samples unread.
    if (!pending_.empty() && pending_.size() + encodedSize(instructions[i]) > port_->maxExchange()) collect();
    waiting.emplace_back(i, append(instructions[i]));
  }
  collect();
  return answers;
}

}  // namespace quellor::isp
