#pragma once
// Device models wired to the programming driver on the simulator: the road
// the "Старт" command takes, with made-up factory images so the tests know
// every byte.
#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"
#include "IspTestSupport.h"
#include "ModelCatalogue.h"
#include "ProgrammingDriver.h"

#include <functional>
#include <memory>

namespace quellor::isp::test {

struct DeviceBench {
  explicit DeviceBench(SimulatedTarget target = {}) : kit(clock, target) {
    kit.OpenTVicPort();
    clock.setRecordingMinimum(11);  // keep the chip waits, count the half-periods
    driver.claimState().released = true;
    for (const ModelInfo& m : modelTable()) {
      const FamilyInfo& f = familyInfo(m.family);
      const unsigned seed = static_cast<unsigned>(m.id) + 1;
      const auto rom = randomBytes(f.romSize, seed);
      images.put(QString::fromLatin1(m.romImage), QByteArray(reinterpret_cast<const char*>(rom.data()),
                                                            static_cast<qsizetype>(rom.size())));
      if (m.eepImage) {
        const auto eep = randomBytes(f.eepSize, seed + 100);
        images.put(QString::fromLatin1(m.eepImage), QByteArray(reinterpret_cast<const char*>(eep.data()),
                                                              static_cast<qsizetype>(eep.size())));
      }
    }
  }

  std::unique_ptr<TDevices> device(ModelId id) {
    auto d = createDevice(id, context);
    d->LoadFactoryImage();
    return d;
  }

  std::int32_t run(TDevices& d) { return driver.RunProgramming(d, progress, 1); }
  ChipSimulator& chip() { return *kit.chip(); }

  VirtualClock clock;
  VirtualPortKit kit;
  Trace trace;
  TracingPortKit port{kit, trace};
  suite::RecordingPrompt prompt;
  RecordingView view;
  RecordingProgress progress;
  int pumps = 0;
  std::function<void()> onPump;
  ProgrammingDriver driver{port, clock, prompt, view, [this] {
                             ++pumps;
                             if (onPump) onPump();
                           }};
  InMemoryImageStore images;
  DeviceContext context{&prompt, &images, &driver};
};

inline SimulatedTarget fixedChip(ChipKind kind, bool cable = true) {
  SimulatedTarget target;
  target.chip = SimulatedTarget::Chip::Fixed;
  target.fixedChip = kind;
  target.cable = cable;
  return target;
}

}  // namespace quellor::isp::test
