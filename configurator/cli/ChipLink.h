#pragma once
// The way to the chip for a run from the command line (programming or
// reading), on the road the window takes (ChipRoute): what went wrong is
// printed here.
#include "ChipRoute.h"

#include <QString>
#include <QTextStream>

#include <cstdint>
#include <memory>

namespace quellor {

// The route of one run with its cable made and, without a USB cable, the
// parallel port started; a port not given is then the remembered one. On
// failure the cable's error, or `noPortMessage` where no parallel port
// serves, goes to `err` and nothing is returned.
std::unique_ptr<ChipRoute> openChipLink(const isp::SimulationOptions& sim, const isp::CableChoice& cable,
                                        const isp::FtdiPinMap& pins, suite::PromptService& prompt,
                                        const QString& noPortMessage, std::int32_t& port, QTextStream& err);

}  // namespace quellor
