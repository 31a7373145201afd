/*
 * Holds the state the simulated cables share: the chip simulator on the cable, the running
 * transfer count that fault injection is keyed on, and the clock that transfers spend their time
 * on.
 */
#include "SimulatedUsbDevice.h"

#include "PortError.h"
#include "UsbCableTexts.h"
#include "VirtualClock.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace quellor::isp {

SimulatedUsbDevice::SimulatedUsbDevice(Clock& clock, SimulatedTarget target, UsbSimulation simulation,
                                       QString cableName)
    : clock_(clock), target_(std::move(target)), simulation_(simulation), name_(std::move(cableName)) {
  // A fixed chip is on the cable from the start; the others wait for targetChipExpected.
  if (target_.chip == SimulatedTarget::Chip::Fixed) plug(target_.fixedChip);
}

void SimulatedUsbDevice::open() {
  if (!target_.cable || unplugged_) throw PortError(text::kUsbCableNotFound.arg(name_));
}

void SimulatedUsbDevice::spend(std::uint32_t microseconds) {
  if (microseconds == 0) return;
  // The fast simulation's clock moves on at once and records no wait;
  // otherwise the round trip really takes its time.
  if (auto* virtualClock = dynamic_cast<VirtualClock*>(&clock_))
    virtualClock->advanceNanoseconds(std::int64_t{microseconds} * 1000);
  else
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void SimulatedUsbDevice::firmwareWait(std::uint32_t microseconds) {
  // Measured on first use only; later waits reuse it.
  if (firmwareSpeed_ == 0.0) firmwareSpeed_ = clock_.MeasureCpuMHz();
  clock_.DelayMicroseconds(microseconds, firmwareSpeed_);
}

bool SimulatedUsbDevice::beginTransfer() {
  const auto n = static_cast<std::int64_t>(transfers_++);
  const UsbFaults& faults = simulation_.faults;
  // Once reached, unplugged_ stays set. With unplugAt 3, transfers 0 to 2 work and every later one
  // throws before any latency is spent.
  if (faults.unplugAt >= 0 && n >= faults.unplugAt) unplugged_ = true;
  if (unplugged_) {
    if (chip_) chip_->linesReleased(now());
    throw PortError(text::kUsbCableGone.arg(name_));
  }
  spend(simulation_.latencyUs);
  // failAt matches one count only, so this fault happens once, after its latency has already
  // passed.
  if (n == faults.failAt)
    throw PortError(text::kUsbTransferFailed.arg(name_, QStringLiteral("ошибка передачи (LIBUSB_ERROR_IO)")));
  return n != faults.shortReadAt;
}

ChipSimulator& SimulatedUsbDevice::plug(ChipKind kind) {
  std::unique_ptr<ChipSimulator>& chip = chips_[kind];
  if (!chip) {
    chip = std::make_unique<ChipSimulator>(kind);
    // Contents are copied only when a kind is first created, truncated to the chip's size; a
    // replugged kind keeps what earlier runs wrote.
    std::copy_n(target_.flashContents.begin(), std::min(target_.flashContents.size(), chip->flash().size()),
                chip->flash().begin());
    std::copy_n(target_.eepromContents.begin(), std::min(target_.eepromContents.size(), chip->eeprom().size()),
                chip->eeprom().begin());
  }
  if (chip_ != chip.get()) {
    chip_ = chip.get();
    // A newly plugged chip starts with its lines let go.
    chip_->linesReleased(now());
  }
  return *chip;
}

void SimulatedUsbDevice::targetChipExpected(ChipKind kind) {
  if (target_.chip == SimulatedTarget::Chip::FollowConfiguration) plug(kind);
}

}  // namespace quellor::isp
