#pragma once
// What the simulated USB cables share: the chip on the cable (the one the
// run expects or a fixed one, each kind kept so that it stays programmed
// from one run to the next), the time a USB round trip takes, and the
// faults a real cable shows: pulled out in the middle of a run, a transfer
// that fails, an answer cut short.
#include "ChipSimulator.h"
#include "Clock.h"
#include "VirtualPortKit.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>

namespace quellor::isp {

struct UsbFaults {
  // Counted from 0 over the transfers since the cable was made; -1: never.
  std::int64_t unplugAt = -1;    // this transfer and every later one find the cable gone
  std::int64_t failAt = -1;      // this transfer fails once
  std::int64_t shortReadAt = -1; // this transfer returns half of its answer
};

struct UsbSimulation {
  std::uint32_t latencyUs = 1000;  // one full-speed USB round trip
  UsbFaults faults;
};

class SimulatedUsbDevice {
 public:
  SimulatedUsbDevice(Clock& clock, SimulatedTarget target, UsbSimulation simulation, QString cableName);

  // PortError when the cable is not plugged in (or was pulled out).
  void open();
  // Starts one USB round trip: counts it, lets its time pass, and raises
  // the faults due. False: the answer is to be cut short.
  bool beginTransfer();
  // Time the adapter's firmware spends waiting for the chip within a
  // transfer: a wait on the run's clock like the host's own, so that it
  // counts with the run's waits.
  void firmwareWait(std::uint32_t microseconds);

  ChipSimulator& plug(ChipKind kind);
  void targetChipExpected(ChipKind kind);
  ChipSimulator* chip() const { return chip_; }
  std::int64_t now() { return clock_.nowNanoseconds(); }

  UsbSimulation& simulation() { return simulation_; }
  std::uint64_t transfers() const { return transfers_; }

 private:
  void spend(std::uint32_t microseconds);

  Clock& clock_;
  SimulatedTarget target_;
  UsbSimulation simulation_;
  QString name_;
  std::map<ChipKind, std::unique_ptr<ChipSimulator>> chips_;
  ChipSimulator* chip_ = nullptr;
  std::uint64_t transfers_ = 0;
  double firmwareSpeed_ = 0.0;
  bool unplugged_ = false;
};

}  // namespace quellor::isp
