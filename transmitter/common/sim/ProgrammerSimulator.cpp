/*
 * Decodes the program's bytes into commands as they arrive, runs each command on the chip in the
 * socket, and queues framed replies, each tagged with the time it becomes readable. receive splits
 * the stream. A byte with bit 7 set starts a command; unless it is a single-byte code, it waits in
 * pendingCode_ for its data byte. execute acts on the chip and answers through reply or
 * replySingle. Both go through queue, where the injected malformed and repeated replies are
 * applied. DTR, the boot time, the silent fault and the pulled cable decide through listening
 * whether a byte is heard at all.
 */
#include "ProgrammerSimulator.h"

#include "Crc8.h"
#include "Commands.h"
#include "Framing.h"
#include "ByteModeChip.h"
#include "PageModeChip.h"

namespace tx::sim {
namespace {

// Reply codes of the box: QueryChip answers ChipPresent (or kNoChip alone),
// ProgramByte and ShiftIn answer with their own code and the chip byte.
constexpr std::uint8_t kNoChip = 0xF0;
constexpr std::uint8_t kProgramReply = 0xD0;
constexpr std::uint8_t kShiftInReply = 0xE4;
// A SetMode word that clocks the loaded byte into the chip, as the last
// address byte of a page read needs.
constexpr std::uint8_t kClockingMode = 0xFF;

// Page mode gets a PageModeChip; every other write mode gets a ByteModeChip.
std::unique_ptr<SimulatedChip> chipFor(WriteMode mode) {
  if (mode == WriteMode::Page) return std::make_unique<PageModeChip>();
  return std::make_unique<ByteModeChip>();
}

}  // namespace

ProgrammerSimulator::ProgrammerSimulator(WriteMode mode, SimulatorOptions options)
    : ProgrammerSimulator(chipFor(mode), options) {}

ProgrammerSimulator::ProgrammerSimulator(std::unique_ptr<SimulatedChip> chip, SimulatorOptions options)
    : chip_(std::move(chip)), options_(options) {}

ProgrammerSimulator::~ProgrammerSimulator() = default;

void ProgrammerSimulator::insertChip(WriteMode mode) { chip_ = chipFor(mode); }

// bootUntil_ starts at -1, so before any DTR rise there is no boot wait at non-negative times.
bool ProgrammerSimulator::listening(double now) const {
  return !faults_.silent && !cablePulled_ && dtrHigh_ && now >= bootUntil_;
}

void ProgrammerSimulator::receive(const std::uint8_t* data, std::size_t size, double now) {
  // The time is recorded even when the bytes are then ignored.
  if (size > 0) lastReceiveTime_ = now;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    ++bytesReceived_;
    // The count is compared after it is raised, so exactly pullCableAfterBytes bytes are still
    // handled. With a limit of 3, the fourth byte pulls the cable. Replies still queued are
    // dropped with it.
    if (faults_.pullCableAfterBytes && bytesReceived_ > *faults_.pullCableAfterBytes && !cablePulled_) {
      cablePulled_ = true;
      output_.clear();
    }
    if (!listening(now)) {
      // An unheard byte also drops a half-received command, so a data byte heard later counts as a
      // protocol error.
      pendingCode_ = -1;
      continue;
    }
    if (b & 0x80) {
      if (pendingCode_ >= 0) ++protocolErrors_;  // a command lost its data byte
      pendingCode_ = -1;
      if (isSingleByteCode(b))
        execute(b, -1, now);
      else
        pendingCode_ = b;
    } else if (pendingCode_ >= 0) {
      // A two-byte command carries bit 7 of its data in bit 0 of its code. Code byte 0x83 followed
      // by 0x05 runs command 0x82 with data 0x85.
      const int code = pendingCode_ & 0xFE;
      const int value = b | ((pendingCode_ & 0x01) << 7);
      pendingCode_ = -1;
      execute(static_cast<std::uint8_t>(code), value, now);
    } else {
      ++protocolErrors_;  // a data byte without a command
    }
  }
}

void ProgrammerSimulator::execute(std::uint8_t code, int data, double now) {
  // Every decoded command is logged before it runs, unknown codes included.
  log_.push_back({now, LogEntry::Command, code, data});
  // A data of -1 from a single-byte command converts to 0xFF.
  const auto value = static_cast<std::uint8_t>(data);
  switch (code) {
    case cmd::SetOutputs:
      outputs_ = value;
      break;
    case cmd::LoadByte:
      // The byte is kept bit-reversed until a clocking SetMode or a ShiftOut passes it to the
      // chip.
      latch_ = BitReverse(value);
      break;
    case cmd::SetMode:
      if (value == kClockingMode && chip_) chip_->clockIn(latch_, now);
      break;
    case cmd::SetControl:
      if (chip_) chip_->controlWord(value, now);
      break;
    case cmd::ProgramByte:
      // With no chip the reply still goes out, carrying 0xFF as the read-back.
      reply(kProgramReply, chip_ ? chip_->programNext(BitReverse(value), now) : 0xFF, now);
      break;
    case cmd::ShiftOut:
      if (chip_) chip_->clockIn(latch_, now);
      break;
    case cmd::QueryChip:
      if (chip_)
        reply(cmd::ChipPresent, 0x00, now);
      else
        replySingle(kNoChip, now);
      break;
    case cmd::ShiftIn:
      reply(kShiftInReply, chip_ ? chip_->presented() : 0xFF, now);
      break;
    case cmd::StartKeyReading:
      keyReading_ = true;
      break;
    default:
      ++protocolErrors_;
      break;
  }
}

void ProgrammerSimulator::reply(std::uint8_t code, std::uint8_t chipValue, double now) {
  // The chip byte is bit-reversed before framing, the same reversal LoadByte and ProgramByte apply
  // to incoming data.
  const Frame frame = frameCommand(code, BitReverse(chipValue));
  queue(frame.bytes, frame.size, now);
}

void ProgrammerSimulator::replySingle(std::uint8_t code, double now) { queue(&code, 1, now); }

void ProgrammerSimulator::queue(const std::uint8_t* bytes, int size, double now) {
  std::uint8_t out[2] = {bytes[0], size > 1 ? bytes[1] : std::uint8_t{0}};
  // Replies are numbered from 0 in queue order, the numbering the fault indices use.
  const int n = replies_++;
  if (n == faults_.malformedReply) {
    if (faults_.malformedKind == MalformedKind::WithoutData) {
      // A two-byte reply shrinks to one byte: 0xF0 with bits 1 to 3 of its code kept. A one-byte
      // reply is left as it is.
      if (size > 1) out[0] = static_cast<std::uint8_t>(0xF0 | (out[0] & 0x0E));
      size = 1;
    } else if (faults_.malformedKind == MalformedKind::FirstByteBit7Clear || size < 2) {
      out[0] &= 0x7F;
    } else {
      out[1] |= 0x80;
    }
  }
  // The second copy is queued directly after the first, with the same ready time.
  const int copies = n == faults_.repeatedReply ? 2 : 1;
  for (int c = 0; c < copies; ++c)
    for (int i = 0; i < size; ++i) output_.emplace_back(now + options_.replyLatency, out[i]);
}

void ProgrammerSimulator::setDtr(bool high, double now) {
  // A silent box or a pulled cable does not even log DTR changes.
  if (faults_.silent || cablePulled_) return;
  log_.push_back({now, high ? LogEntry::DtrHigh : LogEntry::DtrLow, 0, -1});
  if (!high) {
    // Held in reset: everything the box was doing stops.
    dtrHigh_ = false;
    keyReading_ = false;
    pendingCode_ = -1;
    output_.clear();
    // The chip is told as well, so its control lines go back to idle.
    if (chip_) chip_->programmerReset();
  } else if (!dtrHigh_) {
    dtrHigh_ = true;
    bootUntil_ = now + options_.bootSeconds;
  }
}

std::optional<std::uint8_t> ProgrammerSimulator::takeByte(double now) {
  // Bytes come out in queue order, each only once its ready time has come.
  if (output_.empty() || output_.front().first > now) return std::nullopt;
  const std::uint8_t b = output_.front().second;
  output_.pop_front();
  return b;
}

std::optional<double> ProgrammerSimulator::nextByteTime() const {
  if (output_.empty()) return std::nullopt;
  return output_.front().first;
}

bool ProgrammerSimulator::touchKey(const std::array<std::uint8_t, 8>& rom, double now) {
  if (!keyReading_ || !listening(now)) return false;
  // Key bytes are readable at once, with no reply latency. They do not go through queue, so the
  // malformed and repeated faults never touch them.
  for (std::uint8_t b : rom) output_.emplace_back(now, b);
  return true;
}

std::array<std::uint8_t, 8> keyRom(std::uint8_t family, const std::array<std::uint8_t, 6>& serial) {
  std::array<std::uint8_t, 8> rom{};
  rom[0] = family;
  for (int i = 0; i < 6; ++i) rom[1 + i] = serial[i];
  // The CRC covers the family code and the six serial bytes.
  rom[7] = crc8(rom.data(), 7);
  return rom;
}

}  // namespace tx::sim
