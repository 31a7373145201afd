#pragma once
// The way to the chip, the one the window and quellor-cli take: the run's
// clock and parallel-port kit (real, or simulated with --simulate) and the USB
// cable of the chosen cable, made again when the choice changes (a simulated
// one keeps its chip while the choice stays).
#include "CableChoice.h"
#include "Clock.h"
#include "FtdiPinMap.h"
#include "PortKit.h"
#include "SimulationOptions.h"
#include "UsbCable.h"

#include "core/PromptService.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace quellor {

class ChipRoute {
 public:
  // Creates the clock and the port kit; the kit is not started.
  explicit ChipRoute(const isp::SimulationOptions& simulation);

  isp::Clock& clock() const { return *clock_; }
  isp::PortKit& kit() const { return *kit_; }
  // The USB cable made by the last useCable, none over the parallel port.
  isp::UsbCable* usbCable() const { return usbCable_.get(); }

  // Makes the USB cable of choice unless the one made last is of the same
  // choice; a parallel-port choice makes none. False, with the cable's error,
  // when it cannot be made.
  bool useCable(const isp::CableChoice& choice, const isp::FtdiPinMap& pins, QString& error);

  enum class Opened { Ready, CableFailed, NoParallelPort };
  // Readies the route for one run: the cable made and, where no USB cable
  // serves, the port kit started and offering programming (stopped again
  // when it does not).
  Opened openForRun(const isp::CableChoice& choice, const isp::FtdiPinMap& pins, suite::PromptService& prompt,
                    QString& cableError);

 private:
  isp::SimulationOptions simulation_;
  std::unique_ptr<isp::Clock> clock_;
  std::unique_ptr<isp::PortKit> kit_;
  std::unique_ptr<isp::UsbCable> usbCable_;
  QString usbCableMade_;
};

// Fills in from the window's cable setting what a run's options left open:
// the cable, the FTDI pins, and the port of a parallel-port cable where no
// port was given.
void takeCableSetting(std::optional<isp::CableChoice>& cable, std::optional<isp::FtdiPinMap>& pins,
                      std::int32_t& port);

// The parallel port of a run: the one given, else the one remembered from the
// port dialog (at least the first).
std::int32_t portOfRun(std::int32_t given);

}  // namespace quellor
