/*
 * Owns the clock and port kit built from the simulation options, and picks the route for each run.
 * A USB cable is created on demand and kept while the chosen cable's text stays the same; without
 * one, the parallel port kit is started for the run. takeCableSetting and portOfRun fill unset
 * values from stored settings.
 */
#include "ChipRoute.h"

#include "LptPortSetting.h"
#include "PortKitStartup.h"

#include <algorithm>

namespace quellor {

ChipRoute::ChipRoute(const isp::SimulationOptions& simulation)
    : simulation_(simulation),
      clock_(isp::createClock(simulation)),
      kit_(isp::createPortKit(simulation, *clock_)) {}

bool ChipRoute::useCable(const isp::CableChoice& choice, const isp::FtdiPinMap& pins, QString& error) {
  // A cable that failed to be made is null, so the next call tries to create it again even for the
  // same choice.
  if (usbCable_ && choice.text() == usbCableMade_) return true;
  error.clear();
  usbCable_ = isp::createUsbCable(choice, simulation_.simulate, simulation_.target, *clock_, pins, error);
  usbCableMade_ = choice.text();
  // Success means only an empty error: a choice that yields no cable leaves usbCable_ null, and
  // openForRun then takes the parallel route.
  return error.isEmpty();
}

ChipRoute::Opened ChipRoute::openForRun(const isp::CableChoice& choice, const isp::FtdiPinMap& pins,
                                        suite::PromptService& prompt, QString& cableError) {
  if (!useCable(choice, pins, cableError)) return Opened::CableFailed;
  // A USB cable needs no parallel port.
  if (!usbCable_ && (!isp::startPortKit(*kit_, prompt) || !isp::programmingAvailable(*kit_))) {
    // Stopped on either failure, so a kit that started but cannot program is not left running.
    isp::stopPortKit(*kit_);
    return Opened::NoParallelPort;
  }
  return Opened::Ready;
}

void takeCableSetting(std::optional<isp::CableChoice>& cable, std::optional<isp::FtdiPinMap>& pins,
                      std::int32_t& port) {
  const isp::CableSetting cableSetting;
  if (!cable) cable = cableSetting.load();
  // The stored LPT port applies only when the caller passed 0.
  if (cable->kind == isp::CableChoice::Kind::Lpt && cable->lptPort > 0 && port == 0) port = cable->lptPort;
  if (!pins) pins = cableSetting.loadPins();
}

// 0 means use the stored port, never below 1: with a stored 0, port 1 is used.
std::int32_t portOfRun(std::int32_t given) { return given != 0 ? given : std::max(1, isp::LptPortSetting().load()); }

}  // namespace quellor
