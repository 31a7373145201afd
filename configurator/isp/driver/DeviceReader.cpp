/*
 * Carries out one read of a device. devReading settles the port, or takes the USB cable without a
 * dialog. RunReading refuses to overlap a read or programming run and turns thrown errors into
 * messages. runChecked checks the cable, runs the family's read procedure and maps its result code
 * to an image or a message. The wrapped pump, shared with the progress display, brings the elapsed
 * time up to date before each window service.
 */
#include "DeviceReader.h"

#include "ElapsedTime.h"
#include "FamilyRecipes.h"
#include "PortError.h"
#include "ProgrammingDriver.h"
#include "ProgrammingResults.h"
#include "ProgrammingTexts.h"
#include "ProgressDisplay.h"
#include "ReadProcedure.h"
#include "ReadTexts.h"
#include "UsbCable.h"

#include <QtGlobal>

#include <exception>

namespace quellor::isp {

DeviceReader::DeviceReader(ProgrammingDriver& driver, PortKit& port, Clock& clock, suite::PromptService& prompt,
                           ProgrammingView& view, suite::EventPump pump)
    : driver_(driver), port_(port), clock_(clock), prompt_(prompt), view_(view), time_(clock, view) {
  // As in programming: every wait brings the elapsed time up to date first.
  pump_ = [this, windowPump = std::move(pump)] {
    time_.tick();
    suite::pumpEvents(windowPump);
  };
}

void DeviceReader::showError(const QString& text, suite::MessageButtons buttons) {
  view_.startAlert(AlertKind::Error);
  prompt_.show(suite::MessageType::Error, text, buttons);
  view_.stopAlert();
}

std::optional<DeviceRead> DeviceReader::devReading(Family family, std::int32_t chosenPort, PortChooser& chooser,
                                                   suite::ProgressSink& progress) {
  if (driver_.cable()) return RunReading(family, progress, 1);  // no parallel port to choose
  std::int32_t port = chosenPort;
  // Port 0, or a number above the count of parallel ports, opens the chooser. A number picked
  // there is checked again, and an out-of-range one ends with the port error.
  if (port < 1 || port > port_.GetLPTNumPorts()) {
    const std::optional<std::int32_t> chosen = chooser.choosePort();
    if (!chosen) return std::nullopt;
    port = *chosen;
    if (port < 1 || port > port_.GetLPTNumPorts()) {
      showError(text::kPortNotOpen, suite::Cancel);
      return std::nullopt;
    }
  }
  return RunReading(family, progress, port);
}

std::optional<DeviceRead> DeviceReader::RunReading(Family family, suite::ProgressSink& progress,
                                                   std::int32_t port) {
  // The programming driver is shared, so a read cannot start while it is running either. In that
  // case nothing is shown and no image is returned.
  if (running_ || driver_.isRunning()) return std::nullopt;
  running_ = true;
  lastResult_ = 0;
  std::int64_t elapsedNs = 0;
  std::optional<DeviceRead> read;
  try {
    read = runChecked(family, progress, port, elapsedNs);
  } catch (const PortError& e) {
    showError(e.message() + QLatin1Char('\r') + text::kReadAborted, suite::Ok);
  } catch (const std::exception& e) {
    qWarning("read ended by an error: %s", e.what());
    showError(text::kReadAborted, suite::Ok);
  }
  running_ = false;
  // Runs after a caught error too, so the clock never keeps counting. The elapsed time is shown
  // only when an image was read.
  time_.stop();
  view_.setElapsedTime(read ? formatElapsed(elapsedNs) : text::kNoElapsedTime);
  return read;
}

std::optional<DeviceRead> DeviceReader::runChecked(Family family, suite::ProgressSink& progress, std::int32_t port,
                                                   std::int64_t& elapsedNs) {
  // The programming driver's USB cable, when one is chosen, reads instead of
  // the parallel port; it has no loop-back and is checked by opening it.
  UsbCable* const cable = driver_.cable();
  if (!cable && port_.IsDriverOpened() && port >= 1 && port <= port_.GetLPTNumPorts())
    port_.SetLPTNumber(static_cast<std::uint16_t>(port));
  // A failing first check is repeated and only the second result decides. If the repeat passes,
  // the read goes on.
  if (!cable && driver_.CheckCable() < 0) {
    const std::int32_t second = driver_.CheckCable();
    if (second == kPortNotOpen) {
      showError(text::kPortNotOpen, suite::Cancel);
      return std::nullopt;
    }
    if (second == kCableSenseHigh || second == kCableSenseLow) {
      showError(text::kCheckCable, suite::Cancel);
      return std::nullopt;
    }
  }

  time_.start();
  if (cable) {
    // Throws before the cable is opened; RunReading then shows the refusal text with the abort
    // message.
    if (const QString refusal = cable->refusal(familyRecipe(family).chip); !refusal.isEmpty()) throw PortError(refusal);
    cable->targetChipExpected(familyInfo(family).chip);
  } else {
    port_.targetChipExpected(familyInfo(family).chip);
  }
  ProcessLabel label(&progress);
  ProgressDisplay display(label, progress, view_, pump_, &time_);
  const IspEnvironment environment{port_, clock_, &prompt_, pump_, &label, &driver_.claimState(), trace_, cable};
  // A port outside 0..65535 becomes 0 instead of being truncated to 16 bits.
  const auto portNumber = static_cast<std::uint16_t>(port >= 0 && port <= 0xFFFF ? port : 0);
  struct Closing {
    UsbCable* cable;
    ~Closing() {
      if (cable) cable->close();
    }
  } closing{cable};
  if (cable) cable->open();
  ReadOutcome outcome = runReadProcedure(environment, display, family, portNumber);
  time_.stop();
  lastResult_ = outcome.code;
  // Only kReadComplete yields an image. lastReadResult keeps the code in every case.
  switch (outcome.code) {
    case kReadComplete: break;
    case kWrongChip: showError(text::kReadWrongChip, suite::Ok); return std::nullopt;
    default: showError(text::kReadCannotStart, suite::Ok); return std::nullopt;
  }
  elapsedNs = time_.elapsedNanoseconds();
  view_.setElapsedTime(formatElapsed(elapsedNs));
  return DeviceRead{std::move(outcome.image), outcome.chipIdentified};
}

}  // namespace quellor::isp
