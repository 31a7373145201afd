/*
 * Links a series to the driver of the moment. ProgrammerSlot forwards programming to whichever
 * driver was last set with use, SeriesPrompt keeps the driver's messages instead of showing them,
 * and programSeriesDevice runs one device through both.
 */
#include "SeriesProgramming.h"

#include "Devices.h"
#include "ProgrammingResults.h"

namespace quellor {

std::int32_t ProgrammerSlot::program(Family family, const MemoryImage& image, bool placeholderImage,
                                     suite::ProgressSink& progress, std::int32_t port) {
  if (!current_) return kProgrammingUnavailable;
  return current_->program(family, image, placeholderImage, progress, port);
}

suite::MessageButton SeriesPrompt::show(suite::MessageType type, const QString& text, suite::MessageButtons buttons) {
  // Questions are cached by their exact text, so within one SeriesPrompt each distinct question
  // reaches the user once.
  if (type == suite::MessageType::Confirmation) {
    const auto known = answers_.constFind(text);
    if (known != answers_.constEnd()) return *known;
    const suite::MessageButton answer = user_.show(type, text, buttons);
    answers_.insert(text, answer);
    return answer;
  }
  // Information boxes are dropped and errors and warnings kept; each message that is not a
  // question answers with the first button offered.
  if (type != suite::MessageType::Information) kept_ << suite::withLineBreaks(text);
  return suite::firstButtonOf(buttons);
}

QString SeriesPrompt::takeMessages() {
  const QString text = kept_.join(u'\n');
  kept_.clear();
  return text;
}

DeviceAttempt programSeriesDevice(isp::ProgrammingDriver& driver, SeriesPrompt& prompt, TDevices& device,
                                  std::int32_t port, isp::PortChooser& chooser, suite::ProgressSink& progress) {
  // Messages left from earlier use are dropped, so the attempt reports only its own.
  static_cast<void>(prompt.takeMessages());
  DeviceAttempt attempt;
  attempt.written = driver.devProgramming(device, port, chooser, progress) == isp::kRunSucceeded;
  attempt.signature = isp::signatureText(driver.lastSignature());
  if (!attempt.written) {
    attempt.message = prompt.takeMessages();
    if (attempt.message.isEmpty()) attempt.message = QStringLiteral("Прибор не запрограммирован.");
  }
  return attempt;
}

}  // namespace quellor
