#pragma once
// How a series programs one device on the road "Старт" takes: the device's
// programming goes through a slot that the series points at the driver of
// the moment (quellor-cli makes a fresh route for every device, the window
// keeps its own), and the driver's messages are kept for the series'
// dialogue and log instead of a box per device.
#include "ProgrammingSeries.h"

#include "DeviceContext.h"
#include "ProgrammingDriver.h"

#include "core/PromptService.h"

#include <QHash>
#include <QStringList>

namespace quellor {

// The programmer of a series' configuration: forwards to the driver in use
// (none: programming unavailable).
class ProgrammerSlot final : public DeviceProgrammer {
 public:
  void use(DeviceProgrammer* programmer) { current_ = programmer; }
  std::int32_t program(Family family, const MemoryImage& image, bool placeholderImage, suite::ProgressSink& progress,
                       std::int32_t port) override;

 private:
  DeviceProgrammer* current_ = nullptr;
};

// The prompt of a series' driver. Errors, warnings and the success message
// are kept (takeMessages); a question goes to the user's prompt, and its
// answer is kept for the same question later in the series, so the
// placeholder-image question is asked once, not for every device.
class SeriesPrompt final : public suite::PromptService {
 public:
  explicit SeriesPrompt(suite::PromptService& user) : user_(user) {}
  suite::MessageButton show(suite::MessageType type, const QString& text, suite::MessageButtons buttons) override;
  // The errors and warnings kept since the last call, one per line.
  QString takeMessages();

 private:
  suite::PromptService& user_;
  QStringList kept_;
  QHash<QString, suite::MessageButton> answers_;
};

// Programs the device with the driver as "Старт" does and tells what came of
// it: written and verified, the chip signature read, the driver's message
// when it failed.
DeviceAttempt programSeriesDevice(isp::ProgrammingDriver& driver, SeriesPrompt& prompt, TDevices& device,
                                  std::int32_t port, isp::PortChooser& chooser, suite::ProgressSink& progress);

}  // namespace quellor
