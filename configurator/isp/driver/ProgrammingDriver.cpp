/*
 * Runs the start command. devProgramming settles the port and RunProgramming keeps runs from
 * overlapping and turns errors into messages. runChecked checks the cable, calls the device's
 * ProgramDevice and maps its code to a message, alert and sound. programFamily runs the family
 * procedure through the parallel port or the USB cable. running_, lastResult_, signature_, claim_
 * and the pump that ticks the elapsed time are shared across runs.
 */
#include "ProgrammingDriver.h"

#include "CableWiring.h"
#include "Devices.h"
#include "ElapsedTime.h"
#include "FamilyProcedures.h"
#include "FamilyRecipes.h"
#include "PortError.h"
#include "ProgrammingResults.h"
#include "ProgrammingTexts.h"

#include <QtGlobal>

#include <exception>
#include <utility>

namespace quellor::isp {
namespace {

// Sets a flag for the lifetime of a scope.
template <class T>
class Scoped {
 public:
  // std::exchange stores the new value and keeps the old one, which the destructor restores, so
  // the flag drops back even when the scope is left by an exception.
  Scoped(T& target, T value) : target_(target), saved_(std::exchange(target, std::move(value))) {}
  ~Scoped() { target_ = std::move(saved_); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

 private:
  T& target_;
  T saved_;
};

}  // namespace

ProgrammingDriver::ProgrammingDriver(PortKit& port, Clock& clock, suite::PromptService& prompt,
                                     ProgrammingView& view, suite::EventPump pump)
    : port_(port), clock_(clock), prompt_(prompt), view_(view), time_(clock, view) {
  // Every wait of a run brings the elapsed time up to date before the
  // window is serviced, so that the panel counts the seconds as they pass.
  pump_ = [this, windowPump = std::move(pump)] {
    time_.tick();
    suite::pumpEvents(windowPump);
  };
}

void ProgrammingDriver::showResult(suite::MessageType type, AlertKind alert, const QString& text,
                                   suite::MessageButtons buttons) {
  // The alert is stopped in the destructor, so it ends even if the prompt throws.
  struct AlertWhileOpen {
    ProgrammingView& view;
    AlertWhileOpen(ProgrammingView& v, AlertKind kind) : view(v) { view.startAlert(kind); }
    ~AlertWhileOpen() { view.stopAlert(); }
  } alerting(view_, alert);
  prompt_.show(type, text, buttons);
}

std::int32_t ProgrammingDriver::devProgramming(TDevices& device, std::int32_t chosenPort, PortChooser& chooser,
                                               suite::ProgressSink& progress) {
  // With a USB cable no dialog is shown and port 1 is passed.
  if (cable_) return RunProgramming(device, progress, 1);
  std::int32_t port = chosenPort;
  // 0 (the dialog confirmed with nothing selected) is no port either.
  if (port < 1 || port > port_.GetLPTNumPorts()) {
    const std::optional<std::int32_t> chosen = chooser.choosePort();
    if (!chosen) return kRunFailed;
    port = *chosen;
    if (port < 1 || port > port_.GetLPTNumPorts()) {
      showResult(suite::MessageType::Error, AlertKind::Error, text::kPortNotOpen, suite::Cancel);
      return kRunFailed;
    }
  }
  return RunProgramming(device, progress, port);
}

std::int32_t ProgrammingDriver::CheckCable() {
  if (!port_.IsDriverOpened()) return kPortNotOpen;
  auto driveBoth = [&](bool level) {
    port_.SetPin(cable::kDriveA, level);
    port_.SetPin(cable::kDriveB, level);
  };
  driveBoth(false);
  clock_.Sleep(500, pump_);
  driveBoth(false);
  // Either sense line high while both drive lines are low gives kCableSenseHigh at once, before
  // the high phase is tried.
  if (port_.GetPin(cable::kSenseA) || port_.GetPin(cable::kSenseB)) return kCableSenseHigh;
  driveBoth(true);
  clock_.Sleep(500, pump_);
  driveBoth(true);
  const bool senseA = port_.GetPin(cable::kSenseA);
  const bool senseB = port_.GetPin(cable::kSenseB);
  // Both sense lines must follow the high drive; one low line gives kCableSenseLow.
  return senseA && senseB ? kCablePresent : kCableSenseLow;
}

std::int32_t ProgrammingDriver::RunProgramming(TDevices& device, suite::ProgressSink& progress,
                                               std::int32_t port) {
  if (running_) return kRunFailed;  // the window ignores commands during a run; this guards the rest
  // running_ is reset on every way out, exceptions included.
  const Scoped<bool> running(running_, true);
  lastResult_ = 0;
  // Cleared so that lastSignature after a failed run does not show the previous chip's values.
  signature_.fill(-1);
  std::int64_t elapsedNs = 0;
  std::int32_t result = kRunFailed;
  try {
    result = runChecked(device, progress, port, elapsedNs);
  } catch (const PortError& e) {
    showResult(suite::MessageType::Error, AlertKind::Error, e.message() + QLatin1Char('\r') + text::kRunAborted,
               suite::Ok);
  } catch (const std::exception& e) {
    qWarning("programming run ended by an error: %s", e.what());
    showResult(suite::MessageType::Error, AlertKind::Error, text::kRunAborted, suite::Ok);
  }
  time_.stop();
  // The elapsed time is shown only on success; any failure shows the no-time text.
  view_.setElapsedTime(result == kRunSucceeded ? formatElapsed(elapsedNs) : text::kNoElapsedTime);
  return result;
}

std::int32_t ProgrammingDriver::runChecked(TDevices& device, suite::ProgressSink& progress, std::int32_t port,
                                           std::int64_t& elapsedNs) {
  // The cable is checked on the port that is going to be programmed; a USB
  // cable has no loop-back and is checked by opening it.
  if (!cable_ && port_.IsDriverOpened() && port >= 1 && port <= port_.GetLPTNumPorts())
    port_.SetLPTNumber(static_cast<std::uint16_t>(port));

  // As in reading, a failed check is repeated and only the second result decides.
  if (!cable_ && CheckCable() < 0) {
    const std::int32_t second = CheckCable();
    if (second == kPortNotOpen) {
      showResult(suite::MessageType::Error, AlertKind::Error, text::kPortNotOpen, suite::Cancel);
      return kRunFailed;
    }
    if (second == kCableSenseHigh || second == kCableSenseLow) {
      showResult(suite::MessageType::Error, AlertKind::Error, text::kCheckCable, suite::Cancel);
      return kRunFailed;
    }
  }

  time_.start();
  std::int32_t code = 0;
  code = device.ProgramDevice(progress, port);
  time_.stop();
  lastResult_ = code;
  // Each known failure code gets its own message. A cancellation returns silently because the user
  // already answered the placeholder question.
  switch (code) {
    case kWrongChip:
      showResult(suite::MessageType::Error, AlertKind::Error, text::kWrongChip, suite::Ok);
      return kRunFailed;
    case kReadBackDiffers:
      showResult(suite::MessageType::Error, AlertKind::Error, text::kWriteError, suite::Ok);
      return kRunFailed;
    case kNoProgrammingMode:
      showResult(suite::MessageType::Error, AlertKind::Error, text::kCannotStart, suite::Ok);
      return kRunFailed;
    case kProgrammingCancelled:
      return kRunFailed;  // the user said no; nothing was written
    default:
      break;
  }
  // Any other negative code also fails; zero and positive codes count as success.
  if (code < 0) {
    // No driver in the device's context, or a family that cannot be told:
    // nothing was written, which is no success.
    showResult(suite::MessageType::Error, AlertKind::Error, text::kCannotStart, suite::Ok);
    return kRunFailed;
  }

  elapsedNs = time_.elapsedNanoseconds();
  view_.setElapsedTime(formatElapsed(elapsedNs));
  // Success shows the elapsed time, plays the sound, then shows the message with the success
  // alert.
  view_.playSuccessSound();
  showResult(suite::MessageType::Information, AlertKind::Success, text::kSuccess, suite::Ok);
  return kRunSucceeded;
}

std::int32_t ProgrammingDriver::program(Family family, const MemoryImage& image, bool placeholderImage,
                                        suite::ProgressSink& progress, std::int32_t port) {
  return programFamily(family, image, placeholderImage, progress, port);
}

std::int32_t ProgrammingDriver::programFamily(Family family, const MemoryImage& image, bool placeholderImage,
                                              suite::ProgressSink& progress, std::int32_t port) {
  // Cleared here too, since program can be called without RunProgramming.
  signature_.fill(-1);
  const ChipClass chip = familyRecipe(family).chip;
  // A cable that cannot drive this chip's reset refuses before anything is sent.
  if (cable_)
    if (const QString refusal = cable_->refusal(chip); !refusal.isEmpty()) throw PortError(refusal);
  // The placeholder question is asked only for real hardware; a simulated port or cable writes
  // without asking. Cancel is the default button.
  if (placeholderImage && !(cable_ ? cable_->isSimulated() : port_.isSimulated())) {
    const suite::MessageButton answer =
        prompt_.show(suite::MessageType::Confirmation, text::kPlaceholderImage,
                     suite::Ok | suite::Cancel | suite::defaultIs(suite::Cancel));
    if (answer != suite::Ok) return kProgrammingCancelled;
  }
  if (cable_) cable_->targetChipExpected(familyInfo(family).chip);
  else port_.targetChipExpected(familyInfo(family).chip);

  ProcessLabel label(&progress);
  ProgressDisplay display(label, progress, view_, pump_, &time_);
  const IspEnvironment environment{port_, clock_, &prompt_, pump_, &label, &claim_, trace_, cable_};
  // A port outside 0..65535 becomes 0 instead of being truncated.
  const auto portNumber = static_cast<std::uint16_t>(port >= 0 && port <= 0xFFFF ? port : 0);
  // The parallel port needs no opening, so the procedure runs directly.
  if (!cable_) return runFamilyProcedure(environment, display, family, image, portNumber, window_, &signature_);
  struct Closing {
    UsbCable& cable;
    ~Closing() { cable.close(); }
  } closing{*cable_};
  cable_->open();
  return runFamilyProcedure(environment, display, family, image, portNumber, window_, &signature_);
}

}  // namespace quellor::isp
