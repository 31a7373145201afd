#pragma once
// The read command: from the port choice to the memory of a device read back
// into an image. It checks the cable as programming does, reads with the
// procedure of the chosen model's family and reports every fault with its
// message; the elapsed time goes to the view. What the image means (empty
// chip, other firmware, a configuration) is decided by the caller.
#include "Clock.h"
#include "DeviceModelTable.h"
#include "MemoryImage.h"
#include "PortKit.h"
#include "ProgrammingView.h"
#include "RunningTime.h"

#include "core/EventPump.h"
#include "core/ProgressSink.h"
#include "core/PromptService.h"

#include <cstdint>
#include <optional>

namespace quellor::isp {

class ProgrammingDriver;
class SpiTrace;

struct DeviceRead {
  MemoryImage image;
  bool chipIdentified;  // false: the chip has no signature, its type is unchecked
};

class DeviceReader {
 public:
  // The driver gives the cable check and the port claim state it shares
  // with programming.
  DeviceReader(ProgrammingDriver& driver, PortKit& port, Clock& clock, suite::PromptService& prompt,
               ProgrammingView& view, suite::EventPump pump = {});
  DeviceReader(const DeviceReader&) = delete;
  DeviceReader& operator=(const DeviceReader&) = delete;

  // A chosen port outside 1..number of ports shows the port dialog first;
  // Cancel reads nothing.
  std::optional<DeviceRead> devReading(Family family, std::int32_t chosenPort, PortChooser& chooser,
                                       suite::ProgressSink& progress);
  // Checks the cable (twice if needed), reads, shows a fault's message.
  std::optional<DeviceRead> RunReading(Family family, suite::ProgressSink& progress, std::int32_t port);

  // The code of the last read procedure (0 before any, or when it did not run).
  std::int32_t lastReadResult() const { return lastResult_; }
  void setTrace(SpiTrace* trace) { trace_ = trace; }

 private:
  std::optional<DeviceRead> runChecked(Family family, suite::ProgressSink& progress, std::int32_t port,
                                       std::int64_t& elapsedNs);
  void showError(const QString& text, suite::MessageButtons buttons);

  ProgrammingDriver& driver_;
  PortKit& port_;
  Clock& clock_;
  suite::PromptService& prompt_;
  ProgrammingView& view_;
  RunningTime time_;
  suite::EventPump pump_;  // the window's pump, after the elapsed time
  SpiTrace* trace_ = nullptr;
  std::int32_t lastResult_ = 0;
  bool running_ = false;
};

}  // namespace quellor::isp
