#include "ProgrammerLink.h"

#include "core/PromptService.h"
#include "Clock.h"
#include "Commands.h"
#include "FormFeedback.h"
#include "Framing.h"
#include "SerialPort.h"
#include "SilentAbort.h"

#include <QDebug>

namespace tx {
namespace {

constexpr double kReplyWindow = 2.0;
constexpr double kDtrLow = 0.2;
constexpr double kAfterDtr = 1.2;
constexpr double kAfterControl = 0.005;
constexpr int kKeyBytes = 8;

const QString& noReplyText() {
  static const QString text = QStringLiteral("Нет отклика от программатора");
  return text;
}

// Logged once per kind: these failures are expected on some ports (a
// pseudo-terminal has no DTR) and must not stop the program.
void noteIgnoredFailure(int& counter, const char* what) {
  if (counter++ == 0) qWarning("programmer port: %s failed; going on", what);
}

}  // namespace

ProgrammerLink::ProgrammerLink(SerialPort& port, Clock& clock, suite::PromptService& prompt, FormFeedback& feedback,
                               suite::EventPump pump, LinkConfig config)
    : port_(port), clock_(clock), prompt_(prompt), feedback_(feedback), pump_(std::move(pump)), config_(config) {}

double ProgrammerLink::SecondsClock() const { return clock_.seconds(); }

void ProgrammerLink::WaitSeconds(double seconds) {
  if (!port_.drain()) noteIgnoredFailure(stats_.drainFailures, "drain");
  stats_.requestedWaitSeconds += seconds;
  ++stats_.waitCalls;
  const double t0 = clock_.seconds();
  for (;;) {
    suite::pumpEvents(pump_);
    const double elapsed = clock_.seconds() - t0;
    if (elapsed >= seconds) {
      stats_.waitedSeconds += elapsed;
      return;
    }
    clock_.idle(seconds - elapsed);
  }
}

void ProgrammerLink::sendCommand(std::uint8_t code, std::uint8_t data) {
  const Frame frame = frameCommand(code, data);
  stats_.bytesSent += static_cast<std::uint64_t>(frame.size);
  if (!port_.write(frame.bytes, static_cast<std::size_t>(frame.size)))
    noteIgnoredFailure(stats_.writeFailures, "write");
}

void ProgrammerLink::sendForReply(std::uint8_t code, std::uint8_t data) {
  if (!port_.purgeInput()) noteIgnoredFailure(stats_.inputPurgeFailures, "input purge");
  sendCommand(code, data);
}

std::optional<std::uint8_t> ProgrammerLink::readByte() {
  const std::optional<std::uint8_t> b = port_.readByte();
  if (b) ++stats_.bytesReceived;
  return b;
}

bool ProgrammerLink::replyFailed(bool report) {
  feedback_.setCursorShape(CursorShape::Default);
  // After "Выход" the program is ending: no message, just unwind.
  if (report && !exitRequested_) prompt_.error(noReplyText());
  if (report) throw SilentAbort();
  return false;
}

bool ProgrammerLink::ReceiveReply(bool report, ReplyShape shape) {
  const double t0 = clock_.seconds();
  std::optional<std::uint8_t> first;
  do {
    first = readByte();
    suite::pumpEvents(pump_);
  } while (!first && clock_.seconds() - t0 < kReplyWindow && !exitRequested_);
  if (!first || !(*first & 0x80)) return replyFailed(report);
  if (isSingleByteCode(*first)) {
    // A reply without its data byte leaves nothing to read: the data of an
    // earlier reply must not pass for it.
    if (shape == ReplyShape::WithData) return replyFailed(report);
    replyByte_ = *first;
    return true;
  }
  // The data byte shares the window that began before the first byte.
  std::optional<std::uint8_t> second;
  do {
    second = readByte();
    suite::pumpEvents(pump_);
  } while (!second && clock_.seconds() - t0 < kReplyWindow);
  if (!second) return replyFailed(report);
  const std::optional<Unframed> reply = unframePair(*first, *second);
  if (!reply) return replyFailed(report);
  replyByte_ = reply->code;
  replyData_ = BitReverse(reply->data);
  return true;
}

bool ProgrammerLink::ResetProgrammer(bool report) {
  detachKeyReading();
  try {
    if (!port_.purge()) noteIgnoredFailure(stats_.purgeFailures, "purge");
    if (!port_.setDtr(false)) noteIgnoredFailure(stats_.dtrFailures, "DTR");
    WaitSeconds(kDtrLow);
    if (!port_.setDtr(true)) noteIgnoredFailure(stats_.dtrFailures, "DTR");
    WaitSeconds(kAfterDtr);
    sendCommand(cmd::SetMode, 0x7F);
    detectedChip_.reset();
    sendForReply(cmd::QueryChip);
    bool ok = ReceiveReply(report);
    if (ok && replyByte_ == cmd::ChipPresent) detectedChip_ = config_.chip;
    if (replyByte_ != cmd::ChipPresent) {
      if (report) {
        feedback_.setCursorShape(CursorShape::Default);
        prompt_.error(chipMissingText(config_.chip));
        throw SilentAbort();
      }
      ok = false;
    }
    if (config_.mode == WriteMode::Page) {
      sendCommand(cmd::SetControl, 0x60);
      WaitSeconds(kAfterControl);
      sendCommand(cmd::SetMode, 0x7F);
      sendCommand(cmd::SetOutputs, 0x3F);
    } else {
      sendCommand(cmd::SetControl, 0xA7);
      sendCommand(cmd::SetControl, 0x67);
      sendCommand(cmd::SetOutputs, 0x3F);
    }
    return ok;
  } catch (...) {
    feedback_.setCursorShape(CursorShape::Default);
    throw;
  }
}

void ProgrammerLink::writeChipByte(std::uint8_t b) {
  sendCommand(cmd::LoadByte, BitReverse(b));
  sendCommand(cmd::ShiftOut);
}

std::uint8_t ProgrammerLink::readChipByte() {
  sendForReply(cmd::ShiftIn);
  ReceiveReply(true, ReplyShape::WithData);
  const std::uint8_t b = replyData_;
  sendCommand(cmd::ShiftOut);
  return b;
}

std::uint8_t ProgrammerLink::ProgramByte(std::uint8_t b) {
  sendForReply(cmd::ProgramByte, BitReverse(b));
  ReceiveReply(true, ReplyShape::WithData);
  return replyData_;
}

bool ProgrammerLink::waitForProgrammer(const std::function<bool()>& giveUp) {
  while (!ResetProgrammer(false))
    if (exitRequested_ || (giveUp && giveUp())) return false;
  return true;
}

void ProgrammerLink::clearKeyBuffer() {
  keyBuffer_.clear();
  keyByteCount_ = 0;
}

void ProgrammerLink::setKeyReadingAttached(bool attached) {
  if (keyReadingAttached_ == attached) return;
  keyReadingAttached_ = attached;
  if (keyReadingListener_) keyReadingListener_(attached);
}

void ProgrammerLink::detachKeyReading() { setKeyReadingAttached(false); }

void ProgrammerLink::StartKeyReading() {
  clearKeyBuffer();
  ResetProgrammer(true);
  sendCommand(cmd::SetOutputs, 0xFF);
  sendCommand(cmd::StartKeyReading);
  setKeyReadingAttached(true);
}

bool ProgrammerLink::PollKeyByte() {
  if (keyContactSelected_ && keyContactSelected_()) return false;
  const std::optional<std::uint8_t> b = readByte();
  if (!b) return false;
  // Each byte goes in front: the family code, sent first, ends up last.
  keyBuffer_.prepend(QStringLiteral("%1").arg(*b, 2, 16, QLatin1Char('0')).toUpper());
  if (++keyByteCount_ == kKeyBytes) {
    const QString key = keyBuffer_;
    // The key list empties the buffer when it takes a key; emptying it here
    // as well keeps the count right when nobody listens.
    clearKeyBuffer();
    if (keyReceiver_) keyReceiver_(key);
  }
  return false;
}

}  // namespace tx
