#include "ChipLink.h"

namespace quellor {

std::unique_ptr<ChipRoute> openChipLink(const isp::SimulationOptions& sim, const isp::CableChoice& cable,
                                        const isp::FtdiPinMap& pins, suite::PromptService& prompt,
                                        const QString& noPortMessage, std::int32_t& port, QTextStream& err) {
  auto route = std::make_unique<ChipRoute>(sim);
  QString cableError;
  switch (route->openForRun(cable, pins, prompt, cableError)) {
    case ChipRoute::Opened::Ready: break;
    case ChipRoute::Opened::CableFailed: err << cableError << Qt::endl; return nullptr;
    case ChipRoute::Opened::NoParallelPort: err << noPortMessage << Qt::endl; return nullptr;
  }
  port = portOfRun(port);
  return route;
}

}  // namespace quellor
