#pragma once
// One zone-input programmer's window on the programmer-box simulator in
// virtual time, with a recording prompt and its own settings folder, as the
// window tests use it.
#include "KeyReadingPump.h"
#include "WindowHarness.h"
#include "KeyCode.h"
#include "SimulatedChip.h"
#include "zones/ZoneInputForm.h"

namespace txtest {

struct FormHarness : SimulatedWindow<tx::ZoneInputForm> {
  explicit FormHarness(const tx::TxProgramInfo& program, bool silentBox = false)
      : SimulatedWindow(program, silentBox) {
    form->endProgramHook = [this] { ++programEnded; };
  }

  const tx::ZoneParameters& values() const { return form->zoneModel().values(); }

  // A key of family 01 touches the reader; the idle handler takes its bytes.
  QString touchKey(std::uint8_t serial0, std::uint8_t serial1 = 0x22) {
    const auto rom = tx::sim::keyRom(0x01, {serial0, serial1, 0x33, 0x44, 0x55, 0x66});
    if (!box().touchKey(rom, clock->seconds())) return {};
    form->keyPump().poll();
    return tx::keyTextOfRom(rom);
  }

  int programEnded = 0;
};

}  // namespace txtest
