#pragma once
// One device of a series on the simulator, as quellor-cli --simulate-fast
// programs it: a fresh route with a fresh simulated chip (none when the
// device is missing) and virtual time, the series' driver in the slot for
// the run. Tests and the series benchmark share it.
#include "SeriesProgramming.h"

#include "VirtualClock.h"
#include "VirtualPortKit.h"

#include "core/ProgressSink.h"

#include <cstdint>
#include <vector>

namespace quellor::test {

// What a programmed chip holds.
struct ChipMemory {
  std::vector<std::uint8_t> flash, eeprom;
};

inline DeviceAttempt programOnFreshChip(ProgrammerSlot& slot, suite::PromptService& prompt, TDevices& device,
                                        bool missing = false, ChipMemory* written = nullptr) {
  struct FirstPort final : isp::PortChooser {
    std::optional<std::int32_t> choosePort() override { return 1; }
  };
  isp::VirtualClock clock;
  isp::SimulatedTarget target;
  if (missing) target.chip = isp::SimulatedTarget::Chip::None;
  isp::VirtualPortKit kit(clock, target);
  kit.OpenTVicPort();
  isp::NullProgrammingView view;
  FirstPort port;
  suite::NullProgressSink progress;
  SeriesPrompt seriesPrompt(prompt);
  isp::ProgrammingDriver driver(kit, clock, seriesPrompt, view);
  slot.use(&driver);
  DeviceAttempt attempt = programSeriesDevice(driver, seriesPrompt, device, 1, port, progress);
  slot.use(nullptr);
  if (written && attempt.written && kit.chip()) *written = {kit.chip()->flash(), kit.chip()->eeprom()};
  return attempt;
}

}  // namespace quellor::test
