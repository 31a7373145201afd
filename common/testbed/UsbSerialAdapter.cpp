/*
 * Emulates a USB serial adapter. A pseudo-terminal carries the data; umockdev's ioctl hooks sit in
 * front of it; a sysfs record describes the USB device, its interface, its usb-serial port and its
 * tty. UsbSerialLine answers the modem-control ioctls from its own lines_ state and passes every
 * other call through to the pty. Once gone_ is set, it fails ioctls, reads and writes with ENODEV.
 * The line is built, attached to a node and detached again, the destructor doing the last step.
 * addUsbSerialAdapter writes the record and sets the new pty to the kernel's default termios.
 */
#include "UsbSerialAdapter.h"

#include <umockdev.h>

#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace txemu {
namespace {

using suite::testbed::DeviceCall;

// Carries the call out on the pseudo-terminal itself, in the program's
// process, and hands back its result.
void passThrough(DeviceCall& call) {
  int error = 0;
  GError* failure = nullptr;
  // Runs the client's call on the pty inside the program's process; on failure, error holds the
  // errno to report.
  const int result = umockdev_ioctl_client_execute(call.client(), &error, &failure);
  if (failure != nullptr) {
    g_error_free(failure);
    // A failure to run the call at all is reported as EIO rather than as the call's own result.
    return call.complete(-1, EIO);
  }
  call.complete(result, result < 0 ? error : 0);
}

// Termios calls on a pseudo-terminal's master side set its slave side: the
// tty as the kernel hands out a new one (a line discipline that echoes,
// edits lines, maps CR to NL and takes XON/XOFF, at the usb-serial drivers'
// 9600 baud), which a program must set up itself. The test bed's own
// settings would have done half of that for it.
void kernelDefaults(int master) {
  termios tio{};
  // If the master cannot be read, its settings are left as they are.
  if (::tcgetattr(master, &tio) != 0) return;
  tio.c_iflag = ICRNL | IXON;
  tio.c_oflag = OPOST | ONLCR;
  tio.c_cflag = CS8 | CREAD | HUPCL;
  tio.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
  cfsetispeed(&tio, B9600);
  cfsetospeed(&tio, B9600);
  // Blocking reads return as soon as one byte arrives, with no inter-byte timer.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  ::tcsetattr(master, TCSANOW, &tio);
}

// Gives 0 when the argument memory is shorter than an int.
int readInt(DeviceCall& call) {
  int v = 0;
  const auto bytes = call.memory(sizeof v);
  if (bytes.size() >= sizeof v) std::memcpy(&v, bytes.data(), sizeof v);
  return v;
}

}  // namespace

UsbSerialLine::UsbSerialLine() : base_(umockdev_ioctl_base_new()) {
  // Every handler gets this object as its user data, which is why the destructor disconnects by
  // data.
  g_signal_connect(base_, "handle-ioctl", G_CALLBACK(&UsbSerialLine::onIoctl), this);
  g_signal_connect(base_, "handle-read", G_CALLBACK(&UsbSerialLine::onRead), this);
  g_signal_connect(base_, "handle-write", G_CALLBACK(&UsbSerialLine::onWrite), this);
  g_signal_connect(base_, "client-connected", G_CALLBACK(&UsbSerialLine::onConnected), this);
}

UsbSerialLine::~UsbSerialLine() {
  detach();
  // Detaches first, then disconnects the handlers before dropping the reference, so no signal
  // reaches a destroyed line.
  g_signal_handlers_disconnect_by_data(base_, this);
  g_object_unref(base_);
}

void UsbSerialLine::attach(suite::testbed::Testbed& bed, const QString& devNode) {
  GError* error = nullptr;
  // On failure, throws with umockdev's message, and bed_ stays unset so that detach does nothing.
  if (!umockdev_testbed_attach_ioctl(bed.raw(), devNode.toLocal8Bit().constData(), base_, &error)) {
    const std::string text = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    throw std::runtime_error("attach " + devNode.toStdString() + ": " + text);
  }
  bed_ = &bed;
  devNode_ = devNode;
}

// Does nothing when not attached, so calling it twice is harmless.
void UsbSerialLine::detach() {
  if (bed_ == nullptr) return;
  umockdev_testbed_detach_ioctl(bed_->raw(), devNode_.toLocal8Bit().constData(), nullptr);
  bed_ = nullptr;
}

void UsbSerialLine::onConnected(UMockdevIoctlBase*, UMockdevIoctlClient*, void* self) {
  auto* line = static_cast<UsbSerialLine*>(self);
  // Each new client raises DTR and RTS, keeping the other bits in lines_.
  line->setLines(line->lines_ | TIOCM_DTR | TIOCM_RTS);
}

void UsbSerialLine::setLines(int lines) {
  // Swaps atomically and calls onLines only on a real change: setting DTR|RTS when both are
  // already up calls nothing.
  const int before = lines_.exchange(lines);
  if (before != lines && onLines) onLines(lines);
}

int UsbSerialLine::onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  DeviceCall call(client);
  auto* line = static_cast<UsbSerialLine*>(self);
  if (line->gone_)
    call.complete(-1, ENODEV);
  else
    line->ioctl(call);
  // Any call the handler leaves unanswered fails with EIO, so the client is never left waiting.
  if (!call.completed()) call.complete(-1, EIO);
  // TRUE marks the ioctl as handled here.
  return TRUE;
}

int UsbSerialLine::onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  // Returning FALSE lets umockdev do the pty's own read; this only intercepts after the device is
  // gone.
  if (!static_cast<UsbSerialLine*>(self)->gone_) return FALSE;  // the pseudo-terminal's own read
  umockdev_ioctl_client_complete(client, -1, ENODEV);
  return TRUE;
}

int UsbSerialLine::onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  if (!static_cast<UsbSerialLine*>(self)->gone_) return FALSE;  // the pseudo-terminal's own write
  umockdev_ioctl_client_complete(client, -1, ENODEV);
  return TRUE;
}

void UsbSerialLine::ioctl(DeviceCall& call) {
  constexpr int kDriven = TIOCM_DTR | TIOCM_RTS;
  switch (call.request()) {
    case TIOCMGET: {
      // The inputs read as a box that holds CTS and DSR up.
      const int v = lines_ | TIOCM_CTS | TIOCM_DSR;
      const auto bytes = call.memory(sizeof v);
      if (bytes.size() < sizeof v) return call.complete(-1, EFAULT);
      std::memcpy(bytes.data(), &v, sizeof v);
      return call.complete(0);
    }
    // Only DTR and RTS can be set by the program; other bits in the argument are dropped.
    case TIOCMSET: setLines(readInt(call) & kDriven); return call.complete(0);
    case TIOCMBIS: setLines(lines_ | (readInt(call) & kDriven)); return call.complete(0);
    case TIOCMBIC: setLines(lines_ & ~(readInt(call) & kDriven)); return call.complete(0);
    default: return passThrough(call);
  }
}

UsbSerialAdapter addUsbSerialAdapter(suite::testbed::Testbed& bed, const UsbSerialChip& chip, const QString& serial,
                                     int index) {
  // Index 0 gives USB port 1-1, ttyUSB0, device number 002 and tty minor 0.
  const QString port = QStringLiteral("1-%1").arg(index + 1);
  const QString tty = QStringLiteral("ttyUSB%1").arg(index);
  const QString usb = QStringLiteral("/devices/pci0000:00/0000:00:14.0/usb1/") + port;
  const QString interface = usb + QLatin1Char('/') + port + QStringLiteral(":1.0");
  const QString usbSerial = interface + QLatin1Char('/') + tty;
  const QString ttyClass = usbSerial + QStringLiteral("/tty/") + tty;
  const QString vid = QStringLiteral("%1").arg(chip.vendorId, 4, 16, QLatin1Char('0'));
  const QString pid = QStringLiteral("%1").arg(chip.productId, 4, 16, QLatin1Char('0'));

  QString text;
  // The USB device: what lsusb and udev's ID_VENDOR_ID/ID_SERIAL read.
  text += QStringLiteral("P: %1\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\n"
                         "E: PRODUCT=%2/%3/264\nE: BUSNUM=001\nE: DEVNUM=%4\n"
                         "A: idVendor=%2\nA: idProduct=%3\nA: bcdDevice=0264\nA: manufacturer=%5\nA: product=%6\n"
                         "A: busnum=1\nA: devnum=%7\nA: speed=12\nA: bDeviceClass=%8\nA: bNumInterfaces= 1\n")
              .arg(usb, vid, pid, QStringLiteral("%1").arg(index + 2, 3, 10, QLatin1Char('0')),
                   QLatin1String(chip.manufacturer), QLatin1String(chip.product))
              .arg(index + 2)
              .arg(chip.vendorId == kFt232r.vendorId ? QStringLiteral("00") : QStringLiteral("ff"));
  // Serial numbers are optional; an empty one leaves the attribute out.
  if (!serial.isEmpty()) text += QStringLiteral("A: serial=%1\n").arg(serial);
  // Its one interface, vendor-specific, with the usb-serial driver bound.
  text += QStringLiteral("\nP: %1\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: DRIVER=%2\n"
                         "E: INTERFACE=255/0/0\nA: bInterfaceNumber=00\nA: bInterfaceClass=ff\nA: bNumEndpoints=03\n")
              .arg(interface, QLatin1String(chip.driver));
  // The usb-serial port.
  text += QStringLiteral("\nP: %1\nE: SUBSYSTEM=usb-serial\nE: DRIVER=%2\nA: port_number=0\n")
              .arg(usbSerial, QLatin1String(chip.driver));
  // The tty: major 188 is the kernel's usb-serial major.
  text += QStringLiteral("\nP: %1\nN: %2\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/%2\nE: MAJOR=188\nE: MINOR=%3\n"
                         "A: dev=188:%3\n")
              .arg(ttyClass, tty)
              .arg(index);
  // The record goes in before the pty is configured, because ptyMaster looks up the tty node it
  // creates.
  bed.add(text.toUtf8());
  kernelDefaults(bed.ptyMaster(QStringLiteral("/dev/") + tty));
  // Returns the tty node, the USB device's sysfs path and the tty's class path, each as absolute
  // paths.
  return {QStringLiteral("/dev/") + tty, QStringLiteral("/sys") + usb, QStringLiteral("/sys") + ttyClass};
}

}  // namespace txemu
