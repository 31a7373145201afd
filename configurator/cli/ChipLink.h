#pragma once
// The way to the chip for a run from the command line (programming or
// reading): the cable given or the one chosen in the window, the run's clock
// and port kit (real or simulated), and the USB cable or else the parallel
// port started.
#include "CableChoice.h"
#include "Clock.h"
#include "FtdiPinMap.h"
#include "PortKit.h"
#include "SimulationOptions.h"
#include "UsbCable.h"

#include "core/PromptService.h"

#include <QString>
#include <QTextStream>

#include <cstdint>
#include <memory>
#include <optional>

namespace quellor {

// Fills in from the window's cable setting what the options left open: the
// cable, the FTDI pins, and the port of a parallel-port cable where no port
// was given.
void takeCableSetting(std::optional<isp::CableChoice>& cable, std::optional<isp::FtdiPinMap>& pins,
                      std::int32_t& port);

struct ChipLink {
  std::unique_ptr<isp::Clock> clock;
  std::unique_ptr<isp::PortKit> kit;
  std::unique_ptr<isp::UsbCable> usbCable;  // none over the parallel port
};

// Creates the run's clock, port kit and USB cable. Without a USB cable the
// port kit is started and has to offer programming; a port not given is then
// the remembered one. On failure the cable's error, or `noPortMessage` where
// no parallel port serves, goes to `err` and nothing is returned.
std::optional<ChipLink> openChipLink(const isp::SimulationOptions& sim, const isp::CableChoice& cable,
                                     const isp::FtdiPinMap& pins, suite::PromptService& prompt,
                                     const QString& noPortMessage, std::int32_t& port, QTextStream& err);

}  // namespace quellor
