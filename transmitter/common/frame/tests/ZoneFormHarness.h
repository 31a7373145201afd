#pragma once
// One zone-input programmer's window on the programmer-box simulator in
// virtual time, with a recording prompt and its own settings folder, as the
// window tests use it.
#include "KeyReadingPump.h"
#include "core/PromptService.h"
#include "image/KeyCode.h"
#include "link/Clock.h"
#include "link/ProgrammerConnection.h"
#include "sim/ProgrammerSimulator.h"
#include "sim/SimulatedChip.h"
#include "variants/TxProgramTable.h"
#include "zones/ZoneInputForm.h"

#include <QTemporaryDir>

#include <memory>

namespace txtest {

struct FormHarness {
  explicit FormHarness(const tx::TxProgramInfo& program, bool silentBox = false) : program(program) {
    tx::TxFrameEnvironment env;
    env.program = &program;
    env.link.simulate = true;
    env.settings = {settingsPath(), {}, false};
    env.workingDir = dir.path();
    env.programDir = dir.path();
    env.clock = clock;
    env.prompt = &prompt;
    env.simulatorPanel = false;
    form = std::make_unique<tx::ZoneInputForm>(std::move(env));
    form->endProgramHook = [this] { ++programEnded; };
    box().faults().silent = silentBox;
  }

  QString settingsPath() const { return dir.filePath(QLatin1String(program.settingsFile)); }
  tx::sim::ProgrammerSimulator& box() { return *form->connection().simulator(); }
  bool start() { return form->FormCreate(); }
  const tx::ZoneParameters& values() const { return form->zoneModel().values(); }

  // A key of family 01 touches the reader; the idle handler takes its bytes.
  QString touchKey(std::uint8_t serial0, std::uint8_t serial1 = 0x22) {
    const auto rom = tx::sim::keyRom(0x01, {serial0, serial1, 0x33, 0x44, 0x55, 0x66});
    if (!box().touchKey(rom, clock->seconds())) return {};
    form->keyPump().poll();
    return tx::keyTextOfRom(rom);
  }

  const tx::TxProgramInfo& program;
  QTemporaryDir dir;
  std::shared_ptr<tx::VirtualClock> clock = std::make_shared<tx::VirtualClock>();
  suite::RecordingPrompt prompt;
  std::unique_ptr<tx::ZoneInputForm> form;
  int programEnded = 0;
};

}  // namespace txtest
