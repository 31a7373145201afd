#pragma once
// The programmer box in software: it takes the program's framed bytes, runs
// the commands on a simulated chip and a touch-memory key reader, and queues
// framed replies. Time is passed in by the caller, so the same box runs in
// virtual time (tests) and in real time (--simulate, the benchmark). Faults
// can be injected: no chip, a silent box, a malformed reply, a reply without
// its data byte, a reply sent twice, a bit that reads back wrong, the cable
// pulled after a number of bytes.
#include "SimulatedChip.h"
#include "LinkConfig.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace tx::sim {

// One byte on the real line: start bit, 8 data bits, 2 stop bits at 115200 baud.
inline constexpr double kLineByteSeconds = 11.0 / 115200.0;

struct SimulatorOptions {
  // After DTR goes high again the box boots and ignores bytes for this long.
  double bootSeconds = 1.0;
  // Delay before the bytes of a reply can be read.
  double replyLatency = 0.0;
  // How long each byte from the program takes down the line to the box
  // (SimulatedSerialPort). 0: a byte is there the moment it is written;
  // kLineByteSeconds: the real line, where a written byte waits in the
  // port's output queue until it has been sent.
  double lineByteSeconds = 0.0;
};

// WithoutData: a reply that should carry a data byte comes as one lone byte
// (0xF0 with the low bits of its code), as from a box that lost the data.
enum class MalformedKind { FirstByteBit7Clear, DataByteBit7Set, WithoutData };

struct SimulatorFaults {
  bool silent = false;  // no programmer on the port: nothing is ever answered
  int malformedReply = -1;  // the n-th reply (from 0) is sent broken
  MalformedKind malformedKind = MalformedKind::FirstByteBit7Clear;
  int repeatedReply = -1;  // the n-th reply (from 0) is sent twice
  std::optional<std::uint64_t> pullCableAfterBytes;  // bytes from the program the box still gets
};

struct LogEntry {
  enum Kind { Command, DtrLow, DtrHigh };
  double time;
  Kind kind;
  std::uint8_t code;
  int data;  // -1 for a single-byte command
};

class ProgrammerSimulator {
 public:
  // A box with the chip that goes with the write mode.
  explicit ProgrammerSimulator(WriteMode mode, SimulatorOptions options = {});
  explicit ProgrammerSimulator(std::unique_ptr<SimulatedChip> chip, SimulatorOptions options = {});
  ~ProgrammerSimulator();

  // The serial line, box side: bytes as they arrive from the program, the
  // DTR level, and the bytes the box sends, each readable from its time on.
  // What the program's port does with them (queues, purges) is the
  // SimulatedSerialPort's part.
  void receive(const std::uint8_t* data, std::size_t size, double now);
  void setDtr(bool high, double now);
  std::optional<std::uint8_t> takeByte(double now);
  std::optional<double> nextByteTime() const;
  const SimulatorOptions& options() const { return options_; }

  // A key touches the reader: its eight ROM bytes, family code first, are
  // sent while key reading is on. False when they were not sent.
  bool touchKey(const std::array<std::uint8_t, 8>& rom, double now);

  SimulatedChip* chip() { return chip_.get(); }
  void removeChip() { chip_.reset(); }
  // Puts a fresh, erased chip of the write mode's kind into the socket.
  void insertChip(WriteMode mode);
  SimulatorFaults& faults() { return faults_; }
  bool keyReading() const { return keyReading_; }
  bool cablePulled() const { return cablePulled_; }
  std::uint64_t bytesReceived() const { return bytesReceived_; }
  // When the program last wrote to the line (heard or not).
  double lastReceiveTime() const { return lastReceiveTime_; }
  const std::vector<LogEntry>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  int protocolErrors() const { return protocolErrors_; }

 private:
  bool listening(double now) const;
  void execute(std::uint8_t code, int data, double now);
  void reply(std::uint8_t code, std::uint8_t chipValue, double now);
  void replySingle(std::uint8_t code, double now);
  void queue(const std::uint8_t* bytes, int size, double now);

  std::unique_ptr<SimulatedChip> chip_;
  SimulatorOptions options_;
  SimulatorFaults faults_;

  bool dtrHigh_ = true;
  double bootUntil_ = -1;
  int pendingCode_ = -1;
  std::uint8_t latch_ = 0xFF;
  std::uint8_t outputs_ = 0xFF;
  bool keyReading_ = false;
  bool cablePulled_ = false;
  int replies_ = 0;
  int protocolErrors_ = 0;
  std::uint64_t bytesReceived_ = 0;
  double lastReceiveTime_ = -1;
  std::deque<std::pair<double, std::uint8_t>> output_;
  std::vector<LogEntry> log_;
};

// The eight ROM bytes of a touch-memory key, family code first, CRC last.
std::array<std::uint8_t, 8> keyRom(std::uint8_t family, const std::array<std::uint8_t, 6>& serial);

}  // namespace tx::sim
