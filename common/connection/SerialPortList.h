#pragma once
// The serial ports present now, as people name them: the on-board ports as
// "COM1 (/dev/ttyS0)", the USB adapters by their maker and product as the
// system reports them. The connection check and the transmitter programmers'
// port choice read the same enumeration. Only /sys and /dev are read (bounded,
// as SystemFiles.h reads them); no port is opened.
#include <QString>

#include <vector>

namespace suite::connection {

// One tty that is a serial port, as /sys/class/tty shows it.
struct SerialTty {
  enum class Known {
    Yes,
    NoUart,    // an on-board ttyS whose UART type the system does not say
    NoDevice,  // a USB tty whose device the system does not say
  };
  QString tty;   // "ttyUSB0"
  QString node;  // "/dev/ttyUSB0"
  int comNumber = 0;  // n for /dev/ttyS(n-1); 0 for every other tty
  Known known = Known::Yes;
  QString usbDescription;  // "QinHeng Electronics USB Serial"; empty when not on USB or not said
};

// The ttyS ports with a UART (a missing one has type 0 and is left out; one
// whose type cannot be read comes as NoUart) and every ttyUSB and ttyACM,
// in the order of their names.
std::vector<SerialTty> serialTtys();

// A serial port present now, for a port choice.
struct SerialPortInfo {
  QString node;        // "/dev/ttyUSB0"
  QString name;        // "COM1 (/dev/ttyS0)", "QinHeng Electronics USB Serial (/dev/ttyUSB0)"
  int comNumber = 0;   // n for /dev/ttyS(n-1); 0 otherwise
  QString stableLink;  // "/dev/serial/by-id/usb-…" that points at the node; empty when there is none

  // What a choice remembers: the stable link of a USB adapter (it still finds
  // the adapter when it comes back under another node), else the node.
  QString device() const { return stableLink.isEmpty() ? node : stableLink; }
  // Whether `device` (a node or a stable link) names this port.
  bool isDevice(const QString& device) const;
};

// The ports with a known UART or device: the COM ports by number, then the
// USB ports by node.
std::vector<SerialPortInfo> listSerialPorts();

// The node a stable link (/dev/serial/by-id/…, /dev/serial/by-path/…) points
// to now: "/dev/ttyUSB1"; any other device, or a link that leads to no tty
// node that is there, as it is.
QString serialNodeOf(const QString& device);

// "COM3 (/dev/ttyS2)": the name of the n-th on-board port.
QString comPortName(int comNumber);

}  // namespace suite::connection
