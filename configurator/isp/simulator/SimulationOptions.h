#pragma once
// Command-line options that replace the parallel port by the simulator:
//   --simulate                 the virtual port, cable plugged in, with the
//                              chip that the configuration being programmed
//                              needs
//   --simulate-chip=NAME       always this chip instead (AT89S53,
//                              AT90LS4433, ATmega8, ATmega161, ATtiny26;
//                              case-insensitive), or "none" for no chip
//   --simulate-no-cable        the cable unplugged
//   --simulate-fast            waits take no time (a virtual clock)
//   --chip-image ROM.bin       the simulated chip holds this program memory
//   --chip-eep EEP.bin         and this EEPROM (binary, from byte 0; the
//                              chip is erased where none is given)
// --simulate-chip, --simulate-no-cable and --simulate-fast imply
// --simulate; the two contents need it.
#include "Clock.h"
#include "PortKit.h"
#include "VirtualPortKit.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quellor::isp {

struct SimulationOptions {
  bool simulate = false;
  SimulatedTarget target;
  bool fastClock = false;
  QString error;  // a bad option value, in Russian; empty when all is well
};

SimulationOptions parseSimulationOptions(const QStringList& arguments);

// The virtual clock for --simulate-fast, otherwise the real one.
std::unique_ptr<Clock> createClock(const SimulationOptions& options);

// The virtual port kit when simulating, otherwise the ppdev one.
std::unique_ptr<PortKit> createPortKit(const SimulationOptions& options, Clock& clock);

}  // namespace quellor::isp
