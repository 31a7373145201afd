#pragma once
// The link to the programmer box: command framing, replies with their
// 2-second window, the DTR reset with chip detection, the composite chip
// operations of both write modes and touch-memory key reading. One link per
// program, used from the window thread only; every wait services the event
// queue through the event pump.
#include "core/EventPump.h"
#include "LinkConfig.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace suite {
class PromptService;
}

namespace tx {

class Clock;
class FormFeedback;
class SerialPort;

// What a command expects back: any framed reply (QueryChip), or a reply that
// carries a data byte (ShiftIn, ProgramByte). The reply's code is not looked
// at; a lone byte where a data byte is due is a failed command.
enum class ReplyShape { Any, WithData };

// Counters for diagnostics and the benchmark. Port calls whose failure does
// not stop the program (writes, DTR, purges, drains) are counted here and
// logged once per kind.
struct LinkStats {
  std::uint64_t bytesSent = 0;
  std::uint64_t bytesReceived = 0;
  double requestedWaitSeconds = 0;  // sum of every WaitSeconds argument
  double waitedSeconds = 0;         // time actually spent in WaitSeconds
  int waitCalls = 0;
  int writeFailures = 0;
  int dtrFailures = 0;
  int purgeFailures = 0;
  int inputPurgeFailures = 0;
  int drainFailures = 0;
};

class ProgrammerLink {
 public:
  ProgrammerLink(SerialPort& port, Clock& clock, suite::PromptService& prompt, FormFeedback& feedback,
                 suite::EventPump pump, LinkConfig config);

  // Time base. A wait begins once the bytes written so far have left the
  // port: the pauses are for the chip, which sees a command only when it has
  // come down the line (a tty's write returns before that).
  double SecondsClock() const;
  void WaitSeconds(double seconds);

  void sendCommand(std::uint8_t code, std::uint8_t data = 0);
  // True on a well-framed reply of the expected shape. On failure, with
  // report: the error box "Нет отклика от программатора", then SilentAbort;
  // without: false.
  bool ReceiveReply(bool report, ReplyShape shape = ReplyShape::Any);
  // DTR pulse, chip detection and the mode's set-up words. True when the chip
  // answered; with report a failure shows its message and throws SilentAbort.
  bool ResetProgrammer(bool report);
  // The chip the last reset found in the socket: the link's chip kind when
  // the box answered "chip present", nothing when it did not (or no reset
  // ran yet). A series log names it for each device.
  std::optional<ChipType> detectedChip() const { return detectedChip_; }

  // Composite chip operations.
  void writeChipByte(std::uint8_t b);  // page mode: LoadByte + ShiftOut
  std::uint8_t readChipByte();         // page mode: ShiftIn, reply, ShiftOut
  std::uint8_t ProgramByte(std::uint8_t b);  // byte mode: programs and reads back

  // Start-up: ResetProgrammer without report until it succeeds, the exit
  // request is set or giveUp() says so. True when the chip answered.
  bool waitForProgrammer(const std::function<bool()>& giveUp);

  // Key reading. The idle-time handler is PollKeyByte; the form calls it
  // while keyReadingAttached() and the application is idle.
  void StartKeyReading();
  bool PollKeyByte();  // always false: "not done, call again"
  void detachKeyReading();
  bool keyReadingAttached() const { return keyReadingAttached_; }
  // Whether the form's "Ключ-контакт" mode is selected (then keys are not read).
  void setKeyContactSelected(std::function<bool()> selected) { keyContactSelected_ = std::move(selected); }
  // Receives each complete key as 16 hexadecimal digits, CRC first.
  void setKeyReceiver(std::function<void(const QString&)> receiver) { keyReceiver_ = std::move(receiver); }
  // Told when the idle-time handler is installed (true) or detached (false).
  void setKeyReadingListener(std::function<void(bool)> listener) { keyReadingListener_ = std::move(listener); }
  const QString& keyBuffer() const { return keyBuffer_; }
  int keyByteCount() const { return keyByteCount_; }
  void clearKeyBuffer();

  // "Выход": ends reply waits at once.
  void requestExit() { exitRequested_ = true; }
  bool exitRequested() const { return exitRequested_; }

  std::uint8_t replyByte() const { return replyByte_; }
  std::uint8_t replyData() const { return replyData_; }
  const LinkConfig& config() const { return config_; }
  const LinkStats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  std::optional<std::uint8_t> readByte();
  // Drops what has arrived unread, then sends the command whose reply comes next.
  void sendForReply(std::uint8_t code, std::uint8_t data = 0);
  bool replyFailed(bool report);
  void setKeyReadingAttached(bool attached);

  SerialPort& port_;
  Clock& clock_;
  suite::PromptService& prompt_;
  FormFeedback& feedback_;
  suite::EventPump pump_;
  LinkConfig config_;
  LinkStats stats_;

  std::uint8_t replyByte_ = 0;
  std::uint8_t replyData_ = 0;
  bool exitRequested_ = false;
  std::optional<ChipType> detectedChip_;

  bool keyReadingAttached_ = false;
  QString keyBuffer_;
  int keyByteCount_ = 0;
  std::function<bool()> keyContactSelected_;
  std::function<void(const QString&)> keyReceiver_;
  std::function<void(bool)> keyReadingListener_;
};

}  // namespace tx
