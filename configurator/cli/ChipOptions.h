#pragma once
// The options that say how a command reaches the chip: the cable, the FTDI
// pins, the parallel port and the simulator. "program", "read" and "series"
// take them alike.
#include "CableChoice.h"
#include "FtdiPinMap.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace quellor {

struct ChipOptions {
  std::int32_t port = 0;  // 0: the one chosen in the program
  std::optional<isp::CableChoice> cable;
  std::optional<isp::FtdiPinMap> pins;
  // The simulator's arguments, as parseSimulationOptions reads them.
  QStringList simulation{QStringLiteral("quellor-cli")};
};

enum class ChipOptionUse {
  NotMine,   // args[i] is not a chip option
  Taken,     // taken, with its value (i moved past it)
  BadValue,  // a chip option with a bad value: the message says why
};

// Takes args[i] when it is --port N, --cable CABLE, --ftdi-pins PINS,
// --simulate[=CHIP] or another --simulate-… option, and, with
// `chipContents`, --chip-image FILE and --chip-eep FILE.
ChipOptionUse takeChipOption(const QStringList& args, qsizetype& i, ChipOptions& o, bool chipContents,
                             QString& message);

}  // namespace quellor
