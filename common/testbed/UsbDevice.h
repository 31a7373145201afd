#pragma once
// An emulated USB device behind a usbdevfs node (/dev/bus/usb/BBB/DDD), as
// libusb-1.0 finds and drives it on Linux: sysfs attributes and the binary
// `descriptors` file for enumeration, and the usbdevfs ioctls of
// linux/usbdevice_fs.h for everything after open(). Standard requests are
// answered from the device's descriptors; a subclass describes the rest of
// the device: its vendor requests and its bulk endpoints.
//
// Asynchronous transfers: SUBMITURB runs the request at once where it can
// (an OUT transfer, a control transfer, an IN transfer with data waiting) and
// queues it for REAPURB/REAPURBNDELAY; an IN transfer without data stays
// pending until data comes or the host polls again (bulkIn's `idle`). The
// node is a socket, so poll() always reports POLLOUT and libusb reaps on
// every turn of its event loop; an empty reap answers EAGAIN.
#include "Testbed.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <span>
#include <vector>

namespace suite::testbed {

struct UsbEndpoint {
  std::uint8_t address;             // 0x81: IN endpoint 1, 0x02: OUT endpoint 2
  std::uint16_t maxPacket = 64;
  std::uint8_t attributes = 0x02;   // bulk
};

struct UsbIdentity {
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  std::uint16_t release = 0x0100;   // bcdDevice
  std::uint16_t usbVersion = 0x0200;
  std::uint8_t maxPacket0 = 8;
  QString manufacturer;
  QString productName;
  QString serial;                   // empty: no serial number string
  std::uint8_t interfaceClass = 0xFF;
  std::vector<UsbEndpoint> endpoints;
  unsigned speedMbps = 12;          // 12 full speed, 480 high speed
  unsigned bus = 1;
  unsigned address = 2;
  std::uint16_t maxPowerMa = 90;
};

// A setup packet (USB 2.0, 9.3).
struct UsbSetup {
  std::uint8_t requestType;
  std::uint8_t request;
  std::uint16_t value;
  std::uint16_t index;
  std::uint16_t length;

  bool in() const { return (requestType & 0x80) != 0; }
  unsigned type() const { return (requestType >> 5) & 3u; }  // 0 standard, 1 class, 2 vendor
};

class UsbDevice : public DeviceHandler {
 public:
  // Returned by bulkIn: no data yet, the transfer stays pending.
  static constexpr int kNotYet = -EAGAIN;

  explicit UsbDevice(UsbIdentity identity);
  ~UsbDevice() override;

  const UsbIdentity& identity() const { return identity_; }
  QString devNode() const;  // /dev/bus/usb/001/002
  QString sysPath() const;  // /sys/devices/...
  QByteArray deviceDescriptor() const;
  QByteArray configurationDescriptor() const;

  // The device as the kernel shows it in sysfs, in the test bed's format.
  QByteArray sysfsRecord() const;
  // Adds the device to the test bed and puts this handler behind its node.
  void plugInto(Testbed& bed);
  // Pulls it out: transfers in flight end with ESHUTDOWN (reaped once, as
  // after a real disconnect), every other call fails with ENODEV, and the
  // node and the sysfs entry are gone.
  void unplugFrom(Testbed& bed);

  // Requests that failed with ENOTTY: the test sees what the program asked
  // that the emulation does not know.
  std::vector<unsigned long> unknownRequests() const;
  // Whether an interface is claimed now, and how often the bus reset came.
  bool claimed(unsigned interface) const;
  int resets() const;

 protected:
  // The hooks, each called on the test bed's thread with the device locked.
  // Results: bytes transferred, or a negative errno that ends the transfer
  // as the host controller would: -EPIPE a stall (the endpoint stays halted
  // until CLEAR_HALT), -EPROTO/-EILSEQ a bus error, -ETIMEDOUT no answer.

  // Vendor and class requests; the defaults stall, as a device does with a
  // request it does not know.
  virtual int vendorIn(const UsbSetup& setup, std::span<std::uint8_t> data);
  virtual int vendorOut(const UsbSetup& setup, std::span<const std::uint8_t> data);
  // Bulk (and interrupt) endpoints. bulkIn may answer kNotYet; `idle` is
  // true when the host polls with nothing else happening, so that a device
  // with a timer of its own (a latency timer) answers then.
  virtual int bulkOut(std::uint8_t endpoint, std::span<const std::uint8_t> data);
  virtual int bulkIn(std::uint8_t endpoint, std::span<std::uint8_t> data, bool idle);
  // A transfer to a halted endpoint, refused with EPIPE before it reached
  // bulkIn/bulkOut (a device that counts the host's attempts sees it here).
  virtual void haltedTransfer(std::uint8_t /*endpoint*/) {}
  // A bus reset (USBDEVFS_RESET).
  virtual void busReset() {}
  // The string descriptors beyond manufacturer (1), product (2), serial (3).
  virtual QString stringAt(std::uint8_t index) const;

  mutable std::recursive_mutex mutex_;

  void ioctl(DeviceCall& call) override;
  bool answersAfterVanishing(DeviceCall& call) override;

 private:
  struct Urb {
    KeptMemory block;                  // the caller's usbdevfs_urb
    std::span<std::uint8_t> buffer;    // its buffer, resolved with it
    std::uint8_t type = 0;
    std::uint8_t endpoint = 0;
    bool done = false;
    int status = 0;
    int actual = 0;
    std::uint64_t order = 0;           // when it finished: reaps go in this order
  };

  int control(const UsbSetup& setup, std::span<std::uint8_t> data);
  int standardIn(const UsbSetup& setup, std::span<std::uint8_t> data);
  int standardOut(const UsbSetup& setup);
  int bulk(std::uint8_t endpoint, std::span<std::uint8_t> data, bool idle);
  void submit(DeviceCall& call);
  void reap(DeviceCall& call);
  void discard(DeviceCall& call);
  void serviceIn(bool idle);
  void finish(Urb& urb, int result);
  QByteArray stringDescriptor(std::uint8_t index) const;
  bool hasEndpoint(std::uint8_t address) const;

  UsbIdentity identity_;
  std::deque<Urb> urbs_;               // submitted, in order, until reaped
  std::set<std::uint8_t> halted_;
  std::set<unsigned> claimed_;
  unsigned configuration_ = 1;
  int resets_ = 0;
  std::uint64_t finished_ = 0;
  std::vector<unsigned long> unknown_;
};

}  // namespace suite::testbed
