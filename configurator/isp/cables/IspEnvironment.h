#pragma once
// What the programming layers share during a run: the port kit, the clock,
// the prompt for the claim's messages, the event pump, the process label and
// the process-wide "port released" flag.
#include "Clock.h"
#include "PortKit.h"

#include "core/EventPump.h"
#include "core/ProgressSink.h"
#include "core/PromptService.h"

#include <QString>

namespace quellor::isp {

class IspTransport;
class SpiTrace;

// The process label of the window, remembering its text so that the port
// claim can put it back after its countdown.
class ProcessLabel {
 public:
  explicit ProcessLabel(suite::ProgressSink* sink = nullptr) : sink_(sink) {}
  void setText(const QString& text) {
    text_ = text;
    if (sink_) sink_->setProcessText(text);
  }
  const QString& text() const { return text_; }

 private:
  suite::ProgressSink* sink_;
  QString text_;
};

// Set once the first claim of the process has waited for the port; never
// cleared.
struct PortClaimState {
  bool released = false;
};

struct IspEnvironment {
  PortKit& port;
  Clock& clock;
  suite::PromptService* prompt = nullptr;
  suite::EventPump pump;
  ProcessLabel* label = nullptr;
  PortClaimState* claim = nullptr;
  SpiTrace* trace = nullptr;  // every instruction sent, when set
  // A USB cable the chip objects talk through (opened by the driver);
  // nullptr: the parallel port through each chip's own SPI master.
  IspTransport* transport = nullptr;
};

}  // namespace quellor::isp
