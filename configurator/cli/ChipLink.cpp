#include "ChipLink.h"

#include "LptPortSetting.h"
#include "PortKitStartup.h"

#include <algorithm>

namespace quellor {

void takeCableSetting(std::optional<isp::CableChoice>& cable, std::optional<isp::FtdiPinMap>& pins,
                      std::int32_t& port) {
  const isp::CableSetting cableSetting;
  if (!cable) cable = cableSetting.load();
  if (cable->kind == isp::CableChoice::Kind::Lpt && cable->lptPort > 0 && port == 0) port = cable->lptPort;
  if (!pins) pins = cableSetting.loadPins();
}

std::optional<ChipLink> openChipLink(const isp::SimulationOptions& sim, const isp::CableChoice& cable,
                                     const isp::FtdiPinMap& pins, suite::PromptService& prompt,
                                     const QString& noPortMessage, std::int32_t& port, QTextStream& err) {
  ChipLink link;
  link.clock = isp::createClock(sim);
  link.kit = isp::createPortKit(sim, *link.clock);
  QString cableError;
  link.usbCable = isp::createUsbCable(cable, sim.simulate, sim.target, *link.clock, pins, cableError);
  if (!cableError.isEmpty()) {
    err << cableError << Qt::endl;
    return std::nullopt;
  }
  // A USB cable needs no parallel port.
  if (!link.usbCable && (!isp::startPortKit(*link.kit, prompt) || !isp::programmingAvailable(*link.kit))) {
    isp::stopPortKit(*link.kit);
    err << noPortMessage << Qt::endl;
    return std::nullopt;
  }
  if (port == 0) port = std::max(1, isp::LptPortSetting().load());
  return link;
}

}  // namespace quellor
