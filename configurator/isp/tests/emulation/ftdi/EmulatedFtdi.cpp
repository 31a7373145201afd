#include "EmulatedFtdi.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace quellor::isp::emulation {
namespace {

using suite::testbed::UsbSetup;

// Vendor requests (bRequest) on endpoint 0.
enum Request : std::uint8_t {
  kReset = 0x00,            // wValue 0 reset, 1 purge the receive buffer, 2 purge the transmit buffer
  kModemCtrl = 0x01,
  kSetFlowCtrl = 0x02,
  kSetBaudRate = 0x03,      // wValue (and wIndex) the divisor
  kSetData = 0x04,
  kPollModemStatus = 0x05,  // IN: the two status bytes
  kSetEventChar = 0x06,
  kSetErrorChar = 0x07,
  kSetLatencyTimer = 0x09,  // wValue 1..255 ms
  kGetLatencyTimer = 0x0A,
  kSetBitMode = 0x0B,       // wValue: mode << 8 | output mask
  kReadPins = 0x0C,
  kReadEeprom = 0x90,
};

// The status bytes: modem status (bit 0 always set, CTS, DSR, RI, DCD in
// bits 4..7) and line status (bit 1 overrun, bits 5 and 6 the transmitter
// empty).
constexpr std::uint8_t kModemStatus = 0x01;
constexpr std::uint8_t kLineStatus = 0x60;
constexpr std::uint8_t kOverrun = 0x02;

// The fraction of the divisor in bits 14..16 (AN232B-05).
constexpr std::array<double, 8> kSubInteger{0.0, 0.5, 0.25, 0.125, 0.375, 0.625, 0.75, 0.875};

// Polls with nothing moving after which the cable ends a loop that would
// never end by itself (a real host would poll this many latency periods).
constexpr int kIdleLimit = 5'000;

suite::testbed::UsbIdentity identityOf(const FtdiChipRow& chip, QString serial, unsigned address) {
  suite::testbed::UsbIdentity id;
  id.vendor = 0x0403;
  id.product = chip.product;
  id.release = chip.release;
  id.manufacturer = QStringLiteral("FTDI");
  id.productName = QString::fromLatin1(chip.productName);
  id.serial = std::move(serial);
  id.speedMbps = chip.speedMbps;
  id.maxPacket0 = chip.speedMbps >= 480 ? 64 : 8;
  id.endpoints = {{0x81, chip.maxPacket}, {0x02, chip.maxPacket}};
  id.address = address;
  return id;
}

SimulatedTarget withCable(SimulatedTarget target) {
  target.cable = true;
  return target;
}

}  // namespace

EmulatedFtdi::EmulatedFtdi(const FtdiChipRow& chip, QString serial, Clock& clock, SimulatedTarget target,
                           unsigned address)
    : UsbDevice(identityOf(chip, std::move(serial), address)),
      row_(chip),
      pins_(clock, withCable(std::move(target)), UsbSimulation{.latencyUs = 0, .faults = {}}, FtdiPinMap{}) {}

void EmulatedFtdi::setFaults(const FtdiFaults& faults) {
  std::lock_guard lock(mutex_);
  faults_ = faults;
}

std::uint8_t EmulatedFtdi::bitMode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

std::uint8_t EmulatedFtdi::outputMask() const {
  std::lock_guard lock(mutex_);
  return mask_;
}

unsigned EmulatedFtdi::latencyMs() const {
  std::lock_guard lock(mutex_);
  return latency_;
}

double EmulatedFtdi::baudRate() const {
  std::lock_guard lock(mutex_);
  return baud_;
}

std::int64_t EmulatedFtdi::pinWrites() const {
  std::lock_guard lock(mutex_);
  return pinWrites_;
}

ChipSimulator* EmulatedFtdi::chip() {
  std::lock_guard lock(mutex_);
  return pins_.device().chip();
}

bool EmulatedFtdi::loopStopped() const {
  std::lock_guard lock(mutex_);
  return loopStopped_;
}

void EmulatedFtdi::pullOut() {
  pins_.close();  // the chip's lines float with the cable gone
  mode_ = kModeReset;
  if (bed_ != nullptr) unplugFrom(*bed_);
  else vanish();
}

bool EmulatedFtdi::idleTurn() {
  if (++idleTurns_ < kIdleLimit) return false;
  loopStopped_ = true;
  pullOut();
  return true;
}

void EmulatedFtdi::setBitMode(std::uint8_t mode, std::uint8_t mask) {
  mode_ = mode;
  mask_ = mask;
  levels_ = 0;
  if (mode == kModeSyncBitbang || mode == kModeAsyncBitbang) pins_.open(mask);  // the masked pins drive, low
  else pins_.close();                                                           // all pins back to inputs
}

void EmulatedFtdi::haltedTransfer(std::uint8_t) { idleTurn(); }

void EmulatedFtdi::busReset() {
  pins_.close();
  mode_ = kModeReset;
  received_.clear();
}

int EmulatedFtdi::vendorOut(const UsbSetup& setup, std::span<const std::uint8_t>) {
  if (setup.request == faults_.stallRequest) return -EPIPE;
  switch (setup.request) {
    case kReset:
      if (setup.value > 2) return -EPIPE;
      if (setup.value != 2) received_.clear();  // reset and receive purge; nothing waits to go out
      return 0;
    case kModemCtrl:
    case kSetFlowCtrl:
    case kSetData:
    case kSetEventChar:
    case kSetErrorChar: return 0;
    case kSetBaudRate: {
      const unsigned high = row_.hType ? (setup.index >> 8) : (setup.index & 1u);
      const unsigned divisor = setup.value | high << 16;
      const double base = row_.hType && (divisor & 0x20000) != 0 ? 12e6 : 3e6;
      const unsigned integer = divisor & 0x3FFF;
      const double fraction = kSubInteger[(divisor >> 14) & 7];
      if (integer == 0 && fraction == 0.0) baud_ = base;
      else if (integer == 1 && fraction == 0.0) baud_ = base / 1.5;
      else baud_ = base / (integer + fraction);
      return 0;
    }
    case kSetLatencyTimer: {
      const unsigned ms = setup.value & 0xFF;
      if (ms == 0) return -EPIPE;
      latency_ = ms;
      return 0;
    }
    case kSetBitMode: {
      const auto mode = static_cast<std::uint8_t>(setup.value >> 8);
      if (mode != kModeReset && (row_.bitModes & mode) != mode) return -EPIPE;
      setBitMode(mode, static_cast<std::uint8_t>(setup.value & 0xFF));
      return 0;
    }
    default: return -EPIPE;
  }
}

int EmulatedFtdi::vendorIn(const UsbSetup& setup, std::span<std::uint8_t> data) {
  auto answer = [&](std::initializer_list<std::uint8_t> bytes) {
    const std::size_t n = std::min(data.size(), bytes.size());
    std::copy_n(bytes.begin(), n, data.begin());
    return static_cast<int>(n);
  };
  switch (setup.request) {
    case kPollModemStatus: return answer({kModemStatus, kLineStatus});
    case kGetLatencyTimer: return answer({static_cast<std::uint8_t>(latency_)});
    case kReadPins: {
      if (mode_ != kModeSyncBitbang && mode_ != kModeAsyncBitbang) return answer({0xFF});  // inputs, pulled up
      // The same levels once more: no edge, only a sample of the pins.
      const std::array<std::uint8_t, 1> out{levels_};
      std::array<std::uint8_t, 1> in{0};
      pins_.exchange(out, in);
      return answer({in[0]});
    }
    case kReadEeprom: return answer({0xFF, 0xFF});  // a blank EEPROM
    default: return -EPIPE;
  }
}

int EmulatedFtdi::bulkOut(std::uint8_t, std::span<const std::uint8_t> data) {
  const std::int64_t n = outTransfers_++;
  if (faults_.failOutFrom >= 0 && n >= faults_.failOutFrom && n < faults_.failOutFrom + faults_.failOutCount) {
    if (idleTurn()) return -ESHUTDOWN;
    return -EPROTO;  // a bus error: nothing of it reached the chip
  }
  if (n == faults_.stallOutAt) return -EPIPE;
  idleTurns_ = 0;
  if (mode_ != kModeSyncBitbang && mode_ != kModeAsyncBitbang) return static_cast<int>(data.size());  // out on TXD

  std::size_t count = data.size();
  bool unplug = false;
  if (faults_.unplugAtByte >= 0 && pinWrites_ + static_cast<std::int64_t>(count) >= faults_.unplugAtByte) {
    count = static_cast<std::size_t>(std::max<std::int64_t>(0, faults_.unplugAtByte - pinWrites_));
    unplug = true;
  }
  std::vector<std::uint8_t> samples(count);
  pins_.exchange(data.first(count), samples);
  pinWrites_ += static_cast<std::int64_t>(count);
  if (count > 0) levels_ = data[count - 1];
  if (mode_ == kModeSyncBitbang) {
    for (const std::uint8_t sample : samples) {
      const std::int64_t index = samples_++;
      if (faults_.loseSamplesAt >= 0 && index >= faults_.loseSamplesAt &&
          index < faults_.loseSamplesAt + faults_.lostSamples) {
        overrun_ = overrun_ || faults_.flagOverrun;
        continue;
      }
      received_.push_back(sample);
    }
  }
  if (unplug) {
    pullOut();
    return -ESHUTDOWN;
  }
  return static_cast<int>(data.size());
}

int EmulatedFtdi::bulkIn(std::uint8_t, std::span<std::uint8_t> data, bool idle) {
  if (data.size() < 2) return 0;
  if (received_.empty() && !overrun_) {
    if (!idle || faults_.silentWhenIdle) return kNotYet;
    // The latency timer ran out: the status bytes alone.
    if (idleTurn()) return -ESHUTDOWN;
    data[0] = kModemStatus;
    data[1] = kLineStatus;
    return 2;
  }
  idleTurns_ = 0;
  std::size_t filled = 0;
  const std::size_t packet = row_.maxPacket;
  do {
    const std::size_t room = std::min(packet, data.size() - filled);
    data[filled] = kModemStatus;
    data[filled + 1] = static_cast<std::uint8_t>(kLineStatus | (overrun_ ? kOverrun : 0));
    overrun_ = false;
    const std::size_t n = std::min(room - 2, received_.size());
    std::copy_n(received_.begin(), n, data.begin() + static_cast<std::ptrdiff_t>(filled + 2));
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(n));
    filled += 2 + n;
    if (2 + n < packet) break;  // a short packet ends the transfer
  } while (!received_.empty() && data.size() - filled > 2);
  return static_cast<int>(filled);
}

}  // namespace quellor::isp::emulation
