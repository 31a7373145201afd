#pragma once
// The programmer port on a Linux tty: 115200 baud, 8 data bits, no parity,
// 2 stop bits, no flow control, exclusive use, one-byte reads that give up
// after 100 ms. DTR is driven by the program. Linux raises DTR and RTS when
// a tty is opened; RTS is dropped again at once, as the Windows programs
// had it, and DTR is left to the reset sequence.
#include "SerialPort.h"

#include <QString>

#include <vector>

namespace tx {

// The set-up steps in the order the program runs them. Each maps to one of
// the messages the Windows program showed for its serial-port calls.
enum class PortSetupStep { Open, GetState, SetState, GetTimeouts, SetTimeouts, Purge };

// The calls on an open tty that decide the fate of bytes in flight and the
// level of the modem lines. The port makes them through this seam: the
// system's calls, or in tests a stand-in that records them (a
// pseudo-terminal has no modem lines and sends at once, so there the order
// of the calls is what can be checked).
class TtyControl {
 public:
  enum class Queue { Input, Both };
  enum class Line { Dtr, Rts };
  virtual ~TtyControl() = default;
  // tcdrain: returns once every written byte has been sent.
  virtual bool drain(int fd) = 0;
  // tcflush: drops the received bytes not read (Input), and also the
  // written bytes not yet sent (Both).
  virtual bool flush(int fd, Queue queue) = 0;
  // TIOCMBIS / TIOCMBIC; false when the tty has no such line.
  virtual bool setLine(int fd, Line line, bool high) = 0;
};

TtyControl& systemTtyControl();

class PosixSerialPort final : public SerialPort {
 public:
  explicit PosixSerialPort(TtyControl& tty = systemTtyControl()) : tty_(tty) {}
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  // Runs every set-up step, in order, even after one failed (as the Windows
  // program did), and returns the steps that failed. With a port that did not
  // open, every later read returns nothing.
  std::vector<PortSetupStep> open(const QString& device);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  const QString& device() const { return device_; }
  // errno of the last open that failed (0 after one that succeeded).
  int openError() const { return openError_; }

  // Drains the output, then flushes both queues: the kernel only buffers
  // what write() took, and a flush right after would drop commands the box
  // has not received yet.
  bool purge() override;
  bool purgeInput() override;
  bool drain() override;
  bool setDtr(bool high) override;
  bool write(const std::uint8_t* data, std::size_t size) override;
  std::optional<std::uint8_t> readByte() override;
  bool inputWaiting() override;

 private:
  TtyControl& tty_;
  int fd_ = -1;
  int openError_ = 0;
  QString device_;
};

}  // namespace tx
