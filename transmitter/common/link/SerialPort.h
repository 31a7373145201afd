#pragma once
// The serial port to the programmer box. The real side is a tty driven
// through termios, the simulated side an in-process programmer box.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tx {

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Drops everything not yet sent or read.
  virtual bool purge() = 0;
  // Drives the DTR line; false when the port has none (a pseudo-terminal).
  virtual bool setDtr(bool high) = 0;
  virtual bool write(const std::uint8_t* data, std::size_t size) = 0;
  // One byte, or nothing after the read time-out of about 100 ms.
  virtual std::optional<std::uint8_t> readByte() = 0;
  // True when a byte can be read at once. Used by the key-reading idle
  // handler so that the window is not held up by a read that waits for its
  // time-out. A port that cannot tell says true: the caller then reads and
  // waits as the Windows programs did.
  virtual bool inputWaiting() { return true; }
};

}  // namespace tx
