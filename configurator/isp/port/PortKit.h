#pragma once
// The port kit: the nine operations through which Quellor reaches the
// parallel port, with the answers the programming code relies on. Two sides
// implement it: ppdev for real ports and the virtual port of the simulator.
#include "MemoryImage.h"

#include <QString>

#include <cstdint>

namespace quellor::isp {

class PortKit {
 public:
  virtual ~PortKit() = default;

  // True when the kit can be used from now on.
  virtual bool OpenTVicPort() = 0;
  // Releases the port; calling it again does nothing.
  virtual void CloseTVicPort() = 0;
  virtual bool IsDriverOpened() const = 0;
  // Number of parallel ports present; 0 when none or the kit is not open.
  virtual std::uint16_t GetLPTNumPorts() = 0;
  // Makes port `number` (1..count) the target of all later port and pin
  // operations. Raises PortError for a number that does not exist.
  virtual void SetLPTNumber(std::uint16_t number) = 0;
  // I/O base address of the selected port (0 when the system does not say).
  virtual std::uint16_t GetLPTBasePort() = 0;
  // Puts the selected port into its initial state.
  virtual void LPTInit() = 0;
  // Level on connector pin 1..17, true = high, inversions hidden.
  virtual bool GetPin(std::uint8_t pin) = 0;
  // Drives an output pin to a level, true = high.
  virtual void SetPin(std::uint8_t pin, bool level) = 0;

  // --- Beyond the nine operations ---------------------------------------------

  // True for the simulator: nothing real can be damaged.
  virtual bool isSimulated() const = 0;
  // Why OpenTVicPort answered false, as a Russian hint for the user; empty
  // when there is nothing the user can do.
  virtual QString driverProblem() const { return {}; }
  // A programming run for this chip is about to start. The simulator plugs
  // the matching chip in when it is told to follow the configuration.
  virtual void targetChipExpected(ChipKind) {}
};

}  // namespace quellor::isp
