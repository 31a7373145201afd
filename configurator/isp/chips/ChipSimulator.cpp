/*
 * Simulates a chip on the SPI lines bit by bit, with drive called on each change of SCK, MOSI or
 * RESET. A MOSI bit is shifted in on each rising SCK edge and the next answer bit goes to MISO on
 * each falling edge, most significant bit first. byteReceived collects the bytes, turns on
 * programming mode at the second byte of an enable and runs execute after the model's last byte,
 * while answerFor picks each returned byte. Writes keep the chip busy for the model's busy times,
 * flipOnRead and stuckBusy_ inject bad reads and an endless busy state, and counters_ tally what
 * happened.
 */
#include "ChipSimulator.h"

#include <algorithm>

namespace quellor::isp {

// Flash and EEPROM start erased at 0xFF. The page buffer holds pageWords * 2 bytes, none for chips
// written byte by byte.
ChipSimulator::ChipSimulator(const ChipModel& model)
    : model_(model),
      busy_(model.busy),
      flash_(model.flashBytes, 0xFF),
      eeprom_(model.eepromBytes, 0xFF),
      pageBuffer_(model.pageWords * 2, 0xFF) {
  // Only the fuse bytes the model has receive the model's initial value.
  if (model_.fuseLow) fuseLow_ = model_.fuseLow->initial;
  if (model_.fuseHigh) fuseHigh_ = model_.fuseHigh->initial;
}

// Entries accumulate: two entries for one address both apply, and bits they share cancel.
void ChipSimulator::flipOnRead(ChipMemory memory, std::uint32_t address, std::uint8_t bits) {
  flips_.push_back({memory, address, bits});
}

// Only read results change; the stored bytes stay as written.
std::uint8_t ChipSimulator::applyFlip(ChipMemory memory, std::uint32_t address, std::uint8_t value) const {
  for (const Flip& f : flips_)
    if (f.memory == memory && f.address == address) value ^= f.bits;
  return value;
}

// Bits outside writable come from fixed: with writable 0x1F, fixed 0xC0 and a written 0x3A, the
// fuse reads 0x1A | 0xC0 = 0xDA.
std::uint8_t ChipSimulator::fuseValue(const FuseCell& cell, std::uint8_t value) {
  return static_cast<std::uint8_t>((value & cell.writable) | (cell.fixed & ~cell.writable));
}

void ChipSimulator::powerUp(bool sck, bool reset, std::int64_t nowNs) {
  sck_ = sck;
  reset_ = reset;
  programming_ = false;
  // The reset timer starts at power-up whatever the reset level.
  resetSince_ = nowNs;
  startInstruction();
}

void ChipSimulator::startInstruction() {
  position_ = 0;
  bits_ = 0;
  shiftIn_ = 0;
  answer_ = 0xFF;
  loadAnswer_ = false;
  miso_ = true;
}

void ChipSimulator::drive(bool sck, bool mosi, bool reset, const TimeSource& now) {
  // Any reset change drops programming mode and the partial instruction; only a change into reset
  // restarts the enable delay.
  if (reset != reset_) {
    reset_ = reset;
    programming_ = false;  // entering or leaving reset ends programming mode
    if (resetActive(reset)) resetSince_ = now();
    startInstruction();
  }
  // Edges are judged against the stored SCK before it is updated, so even calls out of reset must
  // keep sck_ current.
  const bool rising = sck && !sck_;
  const bool falling = !sck && sck_;
  sck_ = sck;
  if (!resetActive(reset_)) return;  // running: the lines are the program's

  if (rising) {
    shiftIn_ = static_cast<std::uint8_t>((shiftIn_ << 1) | (mosi ? 1 : 0));
    if (++bits_ == 8) byteReceived(now());
  } else if (falling) {
    // The first falling edge after a received byte loads a whole new answer byte; the other seven
    // shift it left, filling with 1s.
    if (loadAnswer_) {
      loadAnswer_ = false;
      answer_ = answerFor(position_, now());
    } else {
      answer_ = static_cast<std::uint8_t>(answer_ << 1 | 1);
    }
    miso_ = (answer_ & 0x80) != 0;
  }
}

void ChipSimulator::byteReceived(std::int64_t nowNs) {
  bytes_[position_] = shiftIn_;
  bits_ = 0;
  shiftIn_ = 0;
  // Programming enable takes effect with its second byte, so that the third
  // byte can echo 0x53.
  if (position_ == 1) {
    const SimInstruction* row = decodeInstruction(model_, bytes_[0], bytes_[1]);
    // The enable counts only once reset has been held long enough: enableDelayUs 20,000 means
    // 20,000,000 ns. counters_.enables counts only changes from off to on.
    if (row && row->action == SimAction::ProgrammingEnable && !refuses_ &&
        nowNs - resetSince_ >= static_cast<std::int64_t>(model_.enableDelayUs) * 1000) {
      if (!programming_) ++counters_.enables;
      programming_ = true;
    }
  }
  // position_ returns to 0 after execute, so the next byte starts a new instruction.
  if (++position_ == model_.instructionBytes) {
    execute(nowNs);
    position_ = 0;
  }
  // Set after the last byte too, so the first byte of the next instruction is answered for
  // position 0.
  loadAnswer_ = true;
}

std::uint32_t ChipSimulator::wordAddress() const {
  const std::uint32_t words = model_.flashBytes / 2;
  // Masking wraps the address to the flash: the ATmega8's 8192 bytes are 4096 words, mask 0x0FFF.
  return ((static_cast<std::uint32_t>(bytes_[1]) << 8) | bytes_[2]) & (words - 1);
}

std::uint32_t ChipSimulator::eepromAddress() const {
  // The same wrap for EEPROM: 512 bytes mask with 0x1FF.
  return ((static_cast<std::uint32_t>(bytes_[1]) << 8) | bytes_[2]) & (model_.eepromBytes - 1);
}

namespace {
bool isRead(SimAction action) {
  switch (action) {
    case SimAction::ReadCode:
    case SimAction::ReadProgram:
    case SimAction::ReadEeprom:
    case SimAction::ReadSignature:
    case SimAction::ReadFuseLow:
    case SimAction::ReadFuseHigh:
      return true;
    default:
      return false;
  }
}

// Bits 7 to 3 of byte 0 give address bits 8 to 12, bit 2 gives bit 13 and byte 1 the low byte:
// 0x2D, 0x34 give 0x500 | 0x2000 | 0x34 = 0x2534.
std::uint32_t packedCodeAddress(std::uint8_t byte0, std::uint8_t byte1) {
  return (static_cast<std::uint32_t>(byte0 >> 3) << 8) | (static_cast<std::uint32_t>((byte0 >> 2) & 1) << 13) |
         byte1;
}
}  // namespace

// position is the index of the byte about to be shifted out, counted after the byte just received.
std::uint8_t ChipSimulator::answerFor(std::size_t position, std::int64_t nowNs) {
  if (!programming_) return 0xFF;  // not listening: the line floats high
  if (position + 1 == model_.instructionBytes) {
    const SimInstruction* row = decodeInstruction(model_, bytes_[0], bytes_[1]);
    // A read answers only in the last slot; while the chip is busy it answers 0xFF instead.
    if (row && isRead(row->action)) return isBusy(nowNs) ? 0xFF : readValue(row->action);
  }
  // With echoes, byte n-1 comes back while byte n goes out.
  if (model_.echoes && position > 0) return bytes_[position - 1];
  return 0xFF;
}

std::uint8_t ChipSimulator::readValue(SimAction action) {
  switch (action) {
    case SimAction::ReadCode: {
      const std::uint32_t address = packedCodeAddress(bytes_[0], bytes_[1]);
      return address < flash_.size() ? applyFlip(ChipMemory::Flash, address, flash_[address]) : 0xFF;
    }
    case SimAction::ReadProgram: {
      // Bytes 0x28, 0x01, 0x02 address word 0x0102; bit 3 of 0x28 is set, so the byte is 0x0205.
      const std::uint32_t address = wordAddress() * 2 + ((bytes_[0] >> 3) & 1);
      return applyFlip(ChipMemory::Flash, address, flash_[address]);
    }
    case SimAction::ReadEeprom: {
      const std::uint32_t address = eepromAddress();
      return applyFlip(ChipMemory::Eeprom, address, eeprom_[address]);
    }
    case SimAction::ReadSignature: {
      const unsigned index = bytes_[2] & 3u;
      // Index 3 has no signature byte and reads 0xFF.
      return index < 3 ? model_.signature[index] : 0xFF;
    }
    case SimAction::ReadFuseLow: return fuseLow_;
    case SimAction::ReadFuseHigh: return fuseHigh_;
    default: return 0xFF;
  }
}

bool ChipSimulator::beginWrite(std::int64_t nowNs, std::uint32_t busyUs) {
  // A write arriving while busy is dropped and counted, not queued.
  if (isBusy(nowNs)) {
    ++counters_.ignoredWhileBusy;
    return false;
  }
  // With stuckBusy_ the next accepted write leaves the chip busy for good.
  busyUntil_ = stuckBusy_ ? std::numeric_limits<std::int64_t>::max()
                          : nowNs + static_cast<std::int64_t>(busyUs) * 1000;
  return true;
}

void ChipSimulator::execute(std::int64_t nowNs) {
  const SimInstruction* row = decodeInstruction(model_, bytes_[0], bytes_[1]);
  if (!row) {
    // Counted whether or not programming mode is on.
    ++counters_.unknown;
    return;
  }
  // The enable and reads have already taken effect in byteReceived and answerFor.
  if (!programming_ || row->action == SimAction::ProgrammingEnable || isRead(row->action)) return;

  switch (row->action) {
    case SimAction::ChipErase:
      if (!beginWrite(nowNs, busy_.erase)) return;
      ++counters_.erases;
      std::fill(flash_.begin(), flash_.end(), 0xFF);
      // EEPROM survives only when the model has an eesave bit and that bit of the high fuse is 0.
      if (!(model_.eesaveMask && !(fuseHigh_ & model_.eesaveMask)))
        std::fill(eeprom_.begin(), eeprom_.end(), 0xFF);
      return;
    case SimAction::WriteCode: {
      if (!beginWrite(nowNs, busy_.flash)) return;
      const std::uint32_t address = packedCodeAddress(bytes_[0], bytes_[1]);
      ++counters_.flashWrites;
      // An address beyond the flash still makes the chip busy and still counts as a write.
      if (address < flash_.size()) flash_[address] = bytes_[2];  // the byte is erased first
      return;
    }
    case SimAction::WriteProgram: {
      if (!beginWrite(nowNs, busy_.flash)) return;
      ++counters_.flashWrites;
      // The new byte is ANDed in, so a byte that is not erased first can only lose bits.
      flash_[wordAddress() * 2 + ((bytes_[0] >> 3) & 1)] &= bytes_[3];  // flash only clears bits
      return;
    }
    case SimAction::LoadPage:
      // Loading does not make the chip busy, but it is refused while a write is running.
      if (isBusy(nowNs)) {
        ++counters_.ignoredWhileBusy;
        return;
      }
      // With 32-word pages, word 0x45 lands in slot 5, at byte 10 plus the bit-3 offset.
      pageBuffer_[(wordAddress() & (model_.pageWords - 1)) * 2 + ((bytes_[0] >> 3) & 1)] = bytes_[3];
      return;
    case SimAction::WritePage: {
      if (!beginWrite(nowNs, busy_.flash)) return;
      ++counters_.pageWrites;
      // Word 0x45 with 32-word pages gives first word 0x40, byte 0x80, and the whole buffer is
      // ANDed in from there.
      const std::uint32_t first = (wordAddress() & ~(model_.pageWords - 1)) * 2;
      for (std::size_t i = 0; i < pageBuffer_.size(); ++i) flash_[first + i] &= pageBuffer_[i];
      std::fill(pageBuffer_.begin(), pageBuffer_.end(), 0xFF);  // the buffer empties after a write
      return;
    }
    case SimAction::WriteEeprom:
      if (!beginWrite(nowNs, busy_.eeprom)) return;
      ++counters_.eepromWrites;
      eeprom_[eepromAddress()] = bytes_[3];  // EEPROM writes erase the byte first
      return;
    case SimAction::WriteFuseInByte2:
      if (!model_.fuseLow || !beginWrite(nowNs, busy_.fuse)) return;
      ++counters_.fuseWrites;
      // The bits come from the second byte, where the other fuse writes use the fourth.
      fuseLow_ = fuseValue(*model_.fuseLow, bytes_[1]);
      return;
    case SimAction::WriteFuseLow:
      if (!model_.fuseLow || !beginWrite(nowNs, busy_.fuse)) return;
      ++counters_.fuseWrites;
      fuseLow_ = fuseValue(*model_.fuseLow, bytes_[3]);
      return;
    case SimAction::WriteFuseHigh:
      if (!model_.fuseHigh || !beginWrite(nowNs, busy_.fuse)) return;
      ++counters_.fuseWrites;
      fuseHigh_ = fuseValue(*model_.fuseHigh, bytes_[3]);
      return;
    default:
      return;
  }
}

}  // namespace quellor::isp
