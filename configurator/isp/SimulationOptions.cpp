#include "SimulationOptions.h"

#include "ChipModels.h"
#include "PpdevPortKit.h"
#include "RealClock.h"
#include "VirtualClock.h"

#include <limits>

namespace quellor::isp {

SimulationOptions parseSimulationOptions(const QStringList& arguments) {
  SimulationOptions options;
  const QString chipOption = QStringLiteral("--simulate-chip=");
  for (const QString& argument : arguments) {
    if (argument == QStringLiteral("--simulate")) {
      options.simulate = true;
    } else if (argument == QStringLiteral("--simulate-fast")) {
      options.simulate = true;
      options.fastClock = true;
    } else if (argument == QStringLiteral("--simulate-no-cable")) {
      options.simulate = true;
      options.target.cable = false;
    } else if (argument.startsWith(chipOption)) {
      options.simulate = true;
      const QString name = argument.mid(chipOption.size());
      if (name.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0) {
        options.target.chip = SimulatedTarget::Chip::None;
        continue;
      }
      bool known = false;
      for (ChipKind kind : {ChipKind::AT89S53, ChipKind::AT90LS4433, ChipKind::ATmega8, ChipKind::ATmega161,
                            ChipKind::ATtiny26}) {
        if (name.compare(QLatin1String(chipModel(kind).name), Qt::CaseInsensitive) == 0) {
          options.target.chip = SimulatedTarget::Chip::Fixed;
          options.target.fixedChip = kind;
          known = true;
        }
      }
      if (!known)
        options.error = QStringLiteral("Неизвестная микросхема для имитации: %1.\rДопустимы AT89S53, AT90LS4433, "
                                       "ATmega8, ATmega161, ATtiny26 и none.")
                            .arg(name);
    }
  }
  return options;
}

std::unique_ptr<Clock> createClock(const SimulationOptions& options) {
  if (options.simulate && options.fastClock) {
    auto clock = std::make_unique<VirtualClock>();
    clock->setRecordingMinimum(std::numeric_limits<std::uint32_t>::max());  // a program keeps no record
    return clock;
  }
  return std::make_unique<RealClock>();
}

std::unique_ptr<PortKit> createPortKit(const SimulationOptions& options, Clock& clock) {
  if (options.simulate) return std::make_unique<VirtualPortKit>(clock, options.target);
  return std::make_unique<PpdevPortKit>();
}

}  // namespace quellor::isp
