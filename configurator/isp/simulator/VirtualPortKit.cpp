/*
 * Supplies the simulator's single virtual LPT port and the chips that can be plugged into it. It
 * keeps one simulated chip per kind for the kit's whole life, so contents written in one run are
 * there in the next. The port must be opened before its registers can be used.
 */
#include "VirtualPortKit.h"

#include "PortError.h"

#include <algorithm>

namespace quellor::isp {
namespace {

// Contents longer than the memory are cut at its size.
void fill(std::vector<std::uint8_t>& memory, const std::vector<std::uint8_t>& contents) {
  // Shorter contents leave the rest of the memory as the chip simulator created it.
  std::copy_n(contents.begin(), std::min(contents.size(), memory.size()), memory.begin());
}

}  // namespace

VirtualPortKit::VirtualPortKit(Clock& clock, SimulatedTarget target) : port_(clock), target_(target) {
  port_.setCablePresent(target_.cable);
  if (target_.chip == SimulatedTarget::Chip::Fixed) plug(target_.fixedChip);
}

bool VirtualPortKit::OpenTVicPort() {
  // With setDriverMissing(true) the open fails and the port stays closed.
  opened_ = !driverMissing_;
  return opened_;
}

void VirtualPortKit::SetLPTNumber(std::uint16_t number) {
  // Only port number 1 exists, and only while the port is open.
  if (number != 1 || !opened_) throw PortError(QStringLiteral("LPT порт номер %1 не найден.").arg(number));
}

ChipSimulator& VirtualPortKit::plug(ChipKind kind) {
  std::unique_ptr<ChipSimulator>& chip = chips_[kind];
  // The contents are loaded only when a kind is first created; later plugs reuse the chip as last
  // programmed.
  if (!chip) {
    chip = std::make_unique<ChipSimulator>(kind);
    fill(chip->flash(), target_.flashContents);
    fill(chip->eeprom(), target_.eepromContents);
  }
  // Plugging the chip that is already attached does not power it up again.
  if (port_.chip() != chip.get()) port_.attachChip(chip.get());
  return *chip;
}

void VirtualPortKit::targetChipExpected(ChipKind kind) {
  // Fixed and None targets ignore what the configuration expects.
  if (target_.chip == SimulatedTarget::Chip::FollowConfiguration) plug(kind);
}

PortRegisters& VirtualPortKit::selectedRegisters() {
  if (!opened_) throw PortError(QStringLiteral("LPT порт не открыт."));
  return port_;
}

}  // namespace quellor::isp
