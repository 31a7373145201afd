#pragma once
// The programmer port on a Linux tty: 115200 baud, 8 data bits, no parity,
// 2 stop bits, no flow control, exclusive use, one-byte reads that give up
// after 100 ms. DTR is driven by the program.
#include "link/SerialPort.h"

#include <QString>

#include <vector>

namespace tx {

// The set-up steps in the order the program runs them. Each maps to one of
// the messages the Windows program showed for its serial-port calls.
enum class PortSetupStep { Open, GetState, SetState, GetTimeouts, SetTimeouts, Purge };

class PosixSerialPort final : public SerialPort {
 public:
  PosixSerialPort() = default;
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

  bool purge() override;
  bool setDtr(bool high) override;
  bool write(const std::uint8_t* data, std::size_t size) override;
  std::optional<std::uint8_t> readByte() override;
  bool inputWaiting() override;

 private:
  int fd_ = -1;
  QString device_;
};

}  // namespace tx
