#pragma once
// The real ppdev port kit on an emulated parallel port: a umockdev test bed
// with the port's device node /dev/parport0 and its /proc entry, the
// EmulatedParport behind the node, and the programming driver on the kit.
#include "EmulatedParport.h"

#include "../IspTestSupport.h"

#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"
#include "PpdevPortKit.h"
#include "ProgrammingDriver.h"
#include "VirtualClock.h"

#include "Testbed.h"

#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace quellor::isp::test {

inline constexpr const char* kParportNode = "/dev/parport0";
inline constexpr const char* kParportSysfs = "/devices/platform/parport_pc.888/ppdev/parport0";

struct PpdevBench {
  explicit PpdevBench(std::optional<ChipKind> chip, unsigned int modes = EmulatedParport::kPcModes);
  ~PpdevBench();

  std::int32_t run(TDevices& device) { return driver.RunProgramming(device, progress, 1); }
  // Unplugs the port: its node and sysfs device go, the handler fails every call.
  void unplug();
  bool unplugged() const { return !attached_; }

  suite::testbed::Testbed bed;
  QTemporaryDir proc;  // stands for /proc/sys/dev/parport
  VirtualClock virtualClock;
  SharedClock clock{virtualClock};
  EmulatedParport parport{clock};
  PpdevPortKit kit;
  suite::RecordingPrompt prompt;
  RecordingView view;
  RecordingProgress progress;
  // Called where the run services the window (its progress steps): the
  // test's chance to act in mid-run, between two ioctls.
  std::function<void()> onPump;
  ProgrammingDriver driver{kit, clock, prompt, view, [this] {
                             if (onPump) onPump();
                           }};
  InMemoryImageStore images;
  DeviceContext context{&prompt, &images, &driver};

 private:
  static PpdevPaths pathsIn(const QTemporaryDir& proc);
  bool attached_ = true;
};

}  // namespace quellor::isp::test
