#pragma once
// The serial port to the programmer box. The real side is a tty driven
// through termios, the simulated side an in-process programmer box.
//
// Writes may return before the bytes have left the port (a tty only hands
// them to the kernel), so a port has to be drained where the program relies
// on its bytes having reached the box: before the queues are purged, and
// before a pause that the chip needs after a command.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tx {

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Sends everything written first, then drops what has been received and
  // not read: a purge never throws away a command.
  virtual bool purge() = 0;
  // Drops what has been received and not read; what was written still goes
  // out. Run just before a command whose reply is awaited, so that a late or
  // stray byte of an earlier exchange is not taken for that reply. A port
  // without the finer call purges both ways.
  virtual bool purgeInput() { return purge(); }
  // Returns once every written byte has left the port. A port whose writes
  // return only then has nothing to wait for.
  virtual bool drain() { return true; }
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
