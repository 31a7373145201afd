#pragma once
// The programming driver: the "Старт" command from the port choice to a
// programmed and verified device. It checks the cable, runs the family's
// procedure through the device model's ProgramDevice (the driver is the
// device context's programmer), and reports the outcome with a message, the
// elapsed time, the success sound and the window alert.
#include "Clock.h"
#include "DeviceContext.h"
#include "DeviceModelTable.h"
#include "FamilyProcedures.h"
#include "IspEnvironment.h"
#include "PortKit.h"
#include "ProgrammingView.h"
#include "RunningTime.h"
#include "UsbCable.h"

#include "core/EventPump.h"
#include "core/ProgressSink.h"
#include "core/PromptService.h"

#include <cstdint>
#include <optional>

namespace quellor {
class TDevices;
}

namespace quellor::isp {

class ProgrammingDriver final : public DeviceProgrammer {
 public:
  ProgrammingDriver(PortKit& port, Clock& clock, suite::PromptService& prompt, ProgrammingView& view,
                    suite::EventPump pump = {});
  ProgrammingDriver(const ProgrammingDriver&) = delete;
  ProgrammingDriver& operator=(const ProgrammingDriver&) = delete;

  // The "Старт" command. A chosen port outside 1..number of ports shows the
  // port dialog first; Cancel gives -1 and the run uses the port confirmed.
  std::int32_t devProgramming(TDevices& device, std::int32_t chosenPort, PortChooser& chooser,
                              suite::ProgressSink& progress);

  // Checks the cable twice if needed, programs the device, shows the result;
  // 1 on success, -1 on any failure (errors raised by the port included:
  // they are shown and the run ends).
  std::int32_t RunProgramming(TDevices& device, suite::ProgressSink& progress, std::int32_t port);

  // 0 the cable loops back, -1 a sense line high while the drive lines are
  // low, -2 a sense line low while they are high, -10 the port kit not open.
  std::int32_t CheckCable();

  // DeviceProgrammer: what a device model's ProgramDevice calls.
  std::int32_t program(Family family, const MemoryImage& image, bool placeholderImage,
                       suite::ProgressSink& progress, std::int32_t port) override;

  // A family's procedure. A placeholder image bound for a real chip is
  // written only after the user confirms (else kProgrammingCancelled).
  std::int32_t programFamily(Family family, const MemoryImage& image, bool placeholderImage,
                             suite::ProgressSink& progress, std::int32_t port);

  PortClaimState& claimState() { return claim_; }
  // The result of the last ProgramDevice (0 before any).
  std::int32_t lastProgramResult() const { return lastResult_; }
  // The chip signature the last run read (see runFamilyProcedure).
  const SignatureRead& lastSignature() const { return signature_; }
  // Records every instruction of the following runs (nullptr: none).
  void setTrace(SpiTrace* trace) { trace_ = trace; }
  // Programs through this USB cable instead of the parallel port (nullptr:
  // the parallel port again). The cable is opened for each run and closed
  // after it; no port is chosen and the loop-back check is not made.
  void setCable(UsbCable* cable) { cable_ = cable; }
  UsbCable* cable() const { return cable_; }
  // Shortens the following runs to the first bytes of each memory (see
  // MemoryWindow); the default window is the whole image.
  void setMemoryWindow(MemoryWindow window) { window_ = window; }
  bool isRunning() const { return running_; }

 private:
  void showResult(suite::MessageType type, AlertKind alert, const QString& text, suite::MessageButtons buttons);
  std::int32_t runChecked(TDevices& device, suite::ProgressSink& progress, std::int32_t port,
                          std::int64_t& elapsedNs);

  PortKit& port_;
  Clock& clock_;
  suite::PromptService& prompt_;
  ProgrammingView& view_;
  RunningTime time_;
  suite::EventPump pump_;  // the window's pump, after the elapsed time
  PortClaimState claim_;
  bool running_ = false;
  SpiTrace* trace_ = nullptr;
  UsbCable* cable_ = nullptr;
  MemoryWindow window_;
  std::int32_t lastResult_ = 0;
  SignatureRead signature_{-1, -1, -1};
};

}  // namespace quellor::isp
