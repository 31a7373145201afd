#pragma once
// The port kit of the simulator: one virtual port ("Порт 0378H") with the
// programming cable and a simulated chip. By default the chip is the one
// the configuration being programmed needs; a fixed chip, no chip or no
// cable can be chosen to see those paths. Each kind of chip is kept, so a
// chip stays programmed from one run to the next.
#include "ChipSimulator.h"
#include "RegisterPortKit.h"
#include "VirtualPort.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellor::isp {

struct SimulatedTarget {
  enum class Chip { FollowConfiguration, Fixed, None };
  Chip chip = Chip::FollowConfiguration;
  ChipKind fixedChip = ChipKind::ATmega8;
  bool cable = true;
  // What a chip holds when it is plugged in for the first time, from byte 0
  // (the rest stays erased); empty: the chip is erased.
  std::vector<std::uint8_t> flashContents{};
  std::vector<std::uint8_t> eepromContents{};
};

class VirtualPortKit final : public RegisterPortKit {
 public:
  explicit VirtualPortKit(Clock& clock, SimulatedTarget target = {});

  bool OpenTVicPort() override;
  void CloseTVicPort() override { opened_ = false; }
  bool IsDriverOpened() const override { return opened_; }
  std::uint16_t GetLPTNumPorts() override { return opened_ ? 1 : 0; }
  void SetLPTNumber(std::uint16_t number) override;
  std::uint16_t GetLPTBasePort() override { return VirtualPort::kBaseAddress; }

  bool isSimulated() const override { return true; }
  void targetChipExpected(ChipKind kind) override;

  VirtualPort& port() { return port_; }
  // Plugs in (and returns) the kept chip of that kind.
  ChipSimulator& plug(ChipKind kind);
  void unplugChip() { port_.attachChip(nullptr); }
  ChipSimulator* chip() const { return port_.chip(); }

  // Makes OpenTVicPort answer false, as when no driver is there.
  void setDriverMissing(bool missing) { driverMissing_ = missing; }

 protected:
  PortRegisters& selectedRegisters() override;

 private:
  VirtualPort port_;
  SimulatedTarget target_;
  std::map<ChipKind, std::unique_ptr<ChipSimulator>> chips_;
  bool opened_ = false;
  bool driverMissing_ = false;
};

}  // namespace quellor::isp
