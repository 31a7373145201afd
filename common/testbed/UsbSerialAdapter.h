#pragma once
// A USB serial adapter in a umockdev test bed, laid out as the kernel's sysfs
// shows one: the USB device (idVendor, idProduct, manufacturer, product,
// serial), its interface, the usb-serial port and the tty class device
// "ttyUSBn" with its node /dev/ttyUSBn. The node is a pseudo-terminal: the
// test bed's master side is the adapter's far end (Testbed::ptyMaster). Its
// tty starts in the kernel's line mode, as a new /dev/ttyUSBn does.
#include "Testbed.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace txemu {

struct UsbSerialChip {
  std::uint16_t vendorId;
  std::uint16_t productId;
  const char* manufacturer;
  const char* product;
  const char* driver;  // the kernel's usb-serial driver bound to the interface
};

// WCH CH340 (1a86:7523) and FTDI FT232R (0403:6001) adapters.
inline constexpr UsbSerialChip kCh340{0x1a86, 0x7523, "QinHeng Electronics", "USB Serial", "ch341"};
inline constexpr UsbSerialChip kFt232r{0x0403, 0x6001, "FTDI", "FT232R USB UART", "ftdi_sio"};

struct UsbSerialAdapter {
  QString devNode;    // "/dev/ttyUSB0"
  QString usbDevice;  // sysfs path of the USB device, for Testbed::remove
  QString ttyDevice;  // sysfs path of the tty class device
};

// Adds the adapter `chip` with serial number `serial` (none when empty, as on
// most CH340 adapters) as /dev/ttyUSB<index>, plugged into port <index + 1>
// of USB bus 1.
UsbSerialAdapter addUsbSerialAdapter(suite::testbed::Testbed& bed, const UsbSerialChip& chip, const QString& serial,
                                     int index = 0);

// The adapter's driver behind its node: what a USB serial driver adds to a
// tty. The node is a pseudo-terminal, and the program's calls go to it: the
// termios calls (tcgetattr, tcsetattr, tcflush, tcdrain) are system calls
// that the C library makes itself, and reads and writes are left to it here
// (umockdev runs them in the program's process after one hop to the
// handler). Of the ioctls the program makes itself, TIOCEXCL and FIONREAD
// are carried out on the pseudo-terminal; the modem-line ioctls (TIOCMGET,
// TIOCMSET, TIOCMBIS, TIOCMBIC), which a pseudo-terminal refuses, are
// answered from the adapter's line state as the driver answers them, and a
// change of DTR or RTS is told to `onLines` before the call returns. Opening
// the tty raises DTR and RTS, as the kernel does.
class UsbSerialLine {
 public:
  UsbSerialLine();
  ~UsbSerialLine();
  UsbSerialLine(const UsbSerialLine&) = delete;
  UsbSerialLine& operator=(const UsbSerialLine&) = delete;

  // Puts the driver behind the adapter's node; detach() before the bed goes.
  void attach(suite::testbed::Testbed& bed, const QString& devNode);
  void detach();

  // Called on umockdev's worker thread with the TIOCM_* bits after a change.
  std::function<void(int lines)> onLines;
  int lines() const { return lines_; }

  // The adapter is pulled out: every later call of the program on the node
  // fails with ENODEV, as on a USB serial port whose device went away. Bytes
  // the program wrote just before may or may not have reached the far end
  // (BoxPump::cutAfter says which did). Safe from any thread.
  void pullOut() { gone_ = true; }
  bool pulledOut() const { return gone_; }

 private:
  static int onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  static int onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  static int onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  static void onConnected(UMockdevIoctlBase*, UMockdevIoctlClient*, void* self);
  void ioctl(suite::testbed::DeviceCall& call);
  void setLines(int lines);

  UMockdevIoctlBase* base_;
  suite::testbed::Testbed* bed_ = nullptr;
  QString devNode_;
  std::atomic<bool> gone_{false};
  std::atomic<int> lines_{0};
};

}  // namespace txemu
