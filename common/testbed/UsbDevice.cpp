/*
 * Emulates a USB device for a program that opens it through a usbdevfs node and reads it through
 * sysfs. A UsbIdentity drives everything: it builds the descriptors and the sysfs record, and it
 * answers standard requests. Ioctls enter through ioctl() with mutex_ held. Synchronous calls go
 * straight to control() or bulk(). Asynchronous ones go through submit(), finish(), serviceIn()
 * and reap(). Those share a queue of Urbs, the set of halted endpoints and a finish counter that
 * orders reaps. Subclasses fill in vendor requests and bulk data through the virtual hooks.
 */
#include "UsbDevice.h"

#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace suite::testbed {
namespace {

// Appends v little-endian, low byte first: 0x0409 becomes 09 04, the byte order of every
// multi-byte descriptor field.
void put16(QByteArray& bytes, std::uint16_t v) {
  bytes.append(static_cast<char>(v & 0xFF));
  bytes.append(static_cast<char>(v >> 8));
}

// Writes nothing when the field would run past the span, so a short or unresolved caller buffer is
// left untouched.
void put32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t v) {
  if (offset + sizeof v <= bytes.size()) std::memcpy(bytes.data() + offset, &v, sizeof v);
}

// Reads a native-order word at offset, and gives 0 when the span is too short to hold it.
std::uint32_t get32(std::span<const std::uint8_t> bytes, std::size_t offset = 0) {
  std::uint32_t v = 0;
  if (offset + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

// The speeds of linux/usb/ch9.h, as USBDEVFS_GET_SPEED and CONNINFO_EX give them.
unsigned speedCode(unsigned mbps) {
  // Maps the identity's Mbps figure to a ch9 speed code by threshold: 12 gives full speed, 480
  // high speed, and anything below 12 low speed.
  if (mbps >= 5000) return USB_SPEED_SUPER;
  if (mbps >= 480) return USB_SPEED_HIGH;
  if (mbps >= 12) return USB_SPEED_FULL;
  return USB_SPEED_LOW;
}

// The feature mask that USBDEVFS_GET_CAPABILITIES reports; the program decides from it, for
// example, whether it may ask for CONNINFO_EX.
constexpr std::uint32_t kCapabilities = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION |
                                        USBDEVFS_CAP_NO_PACKET_SIZE_LIM | USBDEVFS_CAP_REAP_AFTER_DISCONNECT |
                                        USBDEVFS_CAP_CONNINFO_EX;

}  // namespace

UsbDevice::UsbDevice(UsbIdentity identity) : identity_(std::move(identity)) {}
UsbDevice::~UsbDevice() = default;

// Zero-pads bus and address to three digits: bus 1, address 2 gives /dev/bus/usb/001/002.
QString UsbDevice::devNode() const {
  return QStringLiteral("/dev/bus/usb/%1/%2")
      .arg(identity_.bus, 3, 10, QLatin1Char('0'))
      .arg(identity_.address, 3, 10, QLatin1Char('0'));
}

QString UsbDevice::sysPath() const {
  // Bus 1, address 2 gives .../usb1/1-2; sysfsRecord strips the leading "/sys" from this for its
  // P: line.
  return QStringLiteral("/sys/devices/platform/emulated-hcd/usb%1/%1-%2").arg(identity_.bus).arg(identity_.address);
}

QByteArray UsbDevice::deviceDescriptor() const {
  // Builds the 18-byte device descriptor; multi-byte fields go through put16 so they come out
  // little-endian.
  QByteArray d;
  d.append(char(18)).append(char(USB_DT_DEVICE));
  put16(d, identity_.usbVersion);
  d.append(char(0)).append(char(0)).append(char(0));  // class in the interface
  d.append(static_cast<char>(identity_.maxPacket0));
  put16(d, identity_.vendor);
  put16(d, identity_.product);
  put16(d, identity_.release);
  // String indexes 1, 2 and 3 are set only for non-empty strings, matching what stringAt and
  // stringDescriptor answer; an empty string gives index 0, meaning no string.
  d.append(char(identity_.manufacturer.isEmpty() ? 0 : 1));
  d.append(char(identity_.productName.isEmpty() ? 0 : 2));
  d.append(char(identity_.serial.isEmpty() ? 0 : 3));
  d.append(char(1));  // one configuration
  return d;
}

// Builds the interface and its endpoint descriptors first, because the configuration header needs
// their total length. Each endpoint adds 7 bytes; with two endpoints the interface part is 9 + 14
// = 23 bytes, and wTotalLength is 32.
QByteArray UsbDevice::configurationDescriptor() const {
  QByteArray interface;
  interface.append(char(9)).append(char(USB_DT_INTERFACE));
  interface.append(char(0)).append(char(0));  // interface 0, setting 0
  interface.append(static_cast<char>(identity_.endpoints.size()));
  interface.append(static_cast<char>(identity_.interfaceClass)).append(char(0xFF)).append(char(0xFF));
  interface.append(char(identity_.productName.isEmpty() ? 0 : 2));
  for (const UsbEndpoint& e : identity_.endpoints) {
    interface.append(char(7)).append(char(USB_DT_ENDPOINT));
    interface.append(static_cast<char>(e.address)).append(static_cast<char>(e.attributes));
    put16(interface, e.maxPacket);
    interface.append(char(0));
  }
  QByteArray c;
  c.append(char(9)).append(char(USB_DT_CONFIG));
  put16(c, static_cast<std::uint16_t>(9 + interface.size()));
  c.append(char(1)).append(char(1)).append(char(0));  // one interface, configuration 1, no name
  c.append(char(0x80));                               // bus powered
  // bMaxPower counts in 2 mA units, so the default 90 mA is written as 45.
  c.append(static_cast<char>(identity_.maxPowerMa / 2));
  return c + interface;
}

// Index 0 is handled by stringDescriptor itself, so this only maps 1 to 3; any other index gives
// an empty string, which becomes a stall.
QString UsbDevice::stringAt(std::uint8_t index) const {
  switch (index) {
    case 1: return identity_.manufacturer;
    case 2: return identity_.productName;
    case 3: return identity_.serial;
    default: return {};
  }
}

// Each character is written as one UTF-16 code unit, and the length byte counts the header too:
// "abc" gives a descriptor of 2 + 2·3 = 8 bytes.
QByteArray UsbDevice::stringDescriptor(std::uint8_t index) const {
  QByteArray d;
  if (index == 0) {  // the languages: US English only
    d.append(char(4)).append(char(USB_DT_STRING));
    put16(d, 0x0409);
    return d;
  }
  const QString text = stringAt(index);
  if (text.isEmpty()) return {};
  d.append(static_cast<char>(2 + 2 * text.size())).append(char(USB_DT_STRING));
  for (const QChar ch : text) put16(d, ch.unicode());
  return d;
}

// Writes the device in the test bed's text format: a P: path, an N: node, E: uevent properties, A:
// attributes, and an H: line holding the binary descriptors file as hex.
QByteArray UsbDevice::sysfsRecord() const {
  const UsbIdentity& id = identity_;
  const QString bus = QStringLiteral("%1").arg(id.bus, 3, 10, QLatin1Char('0'));
  const QString dev = QStringLiteral("%1").arg(id.address, 3, 10, QLatin1Char('0'));
  auto hex4 = [](unsigned v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')); };
  QString r;
  // Properties as in the kernel's uevent file.
  auto property = [&r](const char* name, const QString& value) {
    r += QStringLiteral("E: %1=%2\n").arg(QLatin1String(name), value);
  };
  // Attributes end with a newline, as the kernel writes them.
  auto attribute = [&r](const char* name, const QString& value) {
    // Empty values are skipped, so a device without a serial has no serial attribute at all. The
    // escaped \n keeps the attribute's trailing newline inside the record line.
    if (!value.isEmpty()) r += QStringLiteral("A: %1=%2\\n\n").arg(QLatin1String(name), value);
  };
  r += QStringLiteral("P: %1\n").arg(sysPath().mid(4));
  r += QStringLiteral("N: bus/usb/%1/%2\n").arg(bus, dev);
  property("SUBSYSTEM", QStringLiteral("usb"));
  property("DEVTYPE", QStringLiteral("usb_device"));
  property("DRIVER", QStringLiteral("usb"));
  property("DEVNAME", QStringLiteral("bus/usb/%1/%2").arg(bus, dev));
  property("BUSNUM", bus);
  property("DEVNUM", dev);
  property("MAJOR", QStringLiteral("189"));
  // usbdevfs minors run 128 per bus: bus 1, address 2 gives minor 1.
  property("MINOR", QString::number((id.bus - 1) * 128 + id.address - 1));
  // Unpadded hex, as in the kernel's PRODUCT property; vendor 0x1234, product 0xabcd and release
  // 0x0100 give 1234/abcd/100.
  property("PRODUCT", QStringLiteral("%1/%2/%3").arg(id.vendor, 0, 16).arg(id.product, 0, 16).arg(id.release, 0, 16));
  property("TYPE", QStringLiteral("0/0/0"));
  attribute("busnum", QString::number(id.bus));
  attribute("devnum", QString::number(id.address));
  attribute("devpath", QString::number(id.address));
  attribute("idVendor", hex4(id.vendor));
  attribute("idProduct", hex4(id.product));
  attribute("bcdDevice", hex4(id.release));
  attribute("bDeviceClass", QStringLiteral("00"));
  attribute("bDeviceSubClass", QStringLiteral("00"));
  attribute("bDeviceProtocol", QStringLiteral("00"));
  attribute("bMaxPacketSize0", QString::number(id.maxPacket0));
  attribute("bConfigurationValue", QStringLiteral("1"));
  attribute("bNumConfigurations", QStringLiteral("1"));
  // The leading space reproduces the kernel's two-wide format for this attribute.
  attribute("bNumInterfaces", QStringLiteral(" 1"));
  attribute("bmAttributes", QStringLiteral("80"));
  attribute("bMaxPower", QStringLiteral("%1mA").arg(id.maxPowerMa));
  // Formats the BCD version with a space-padded major part: 0x0200 gives " 2.00".
  attribute("version", QStringLiteral("%1.%2").arg(id.usbVersion >> 8, 2).arg(id.usbVersion & 0xFF, 2, 16, QLatin1Char('0')));
  attribute("speed", QString::number(id.speedMbps));
  attribute("maxchild", QStringLiteral("0"));
  attribute("manufacturer", id.manufacturer);
  attribute("product", id.productName);
  attribute("serial", id.serial);
  // The descriptors file is the device descriptor followed by the full configuration descriptor,
  // the same bytes that GET_DESCRIPTOR returns.
  r += QStringLiteral("H: descriptors=%1\n").arg(hex(deviceDescriptor() + configurationDescriptor()));
  return r.toUtf8();
}

void UsbDevice::plugInto(Testbed& bed) {
  // The sysfs record goes in before the handler is attached, so the device exists when its node
  // starts to answer.
  bed.add(sysfsRecord());
  bed.attach(devNode(), *this);
}

// Passes the sysfs path, the node and this handler to the test bed, which removes the device and
// makes later calls fail.
void UsbDevice::unplugFrom(Testbed& bed) { bed.unplug(sysPath(), devNode(), *this); }

std::vector<unsigned long> UsbDevice::unknownRequests() const {
  // These accessors take the same lock as ioctl(), so a test thread can read them while the test
  // bed's thread is serving calls.
  std::lock_guard lock(mutex_);
  return unknown_;
}

bool UsbDevice::claimed(unsigned interface) const {
  std::lock_guard lock(mutex_);
  return claimed_.count(interface) != 0;
}

int UsbDevice::resets() const {
  std::lock_guard lock(mutex_);
  return resets_;
}

// Default hooks: every vendor or class request and every bulk transfer stalls, unless a subclass
// overrides it.
int UsbDevice::vendorIn(const UsbSetup&, std::span<std::uint8_t>) { return -EPIPE; }
int UsbDevice::vendorOut(const UsbSetup&, std::span<const std::uint8_t>) { return -EPIPE; }
int UsbDevice::bulkOut(std::uint8_t, std::span<const std::uint8_t>) { return -EPIPE; }
int UsbDevice::bulkIn(std::uint8_t, std::span<std::uint8_t>, bool) { return -EPIPE; }

// Compares full addresses, direction bit included, so 0x81 and 0x01 are different endpoints.
bool UsbDevice::hasEndpoint(std::uint8_t address) const {
  return std::any_of(identity_.endpoints.begin(), identity_.endpoints.end(),
                     [&](const UsbEndpoint& e) { return e.address == address; });
}

// ---- requests on endpoint 0 ----

int UsbDevice::standardIn(const UsbSetup& setup, std::span<std::uint8_t> data) {
  // Dispatches on bRequest. Each accepted request builds its complete answer, and the answer is
  // cut to the host's buffer at the end.
  QByteArray answer;
  switch (setup.request) {
    case USB_REQ_GET_DESCRIPTOR:
      // wValue carries the descriptor type in its high byte and the index in its low byte.
      switch (setup.value >> 8) {
        case USB_DT_DEVICE: answer = deviceDescriptor(); break;
        case USB_DT_CONFIG:
          // There is only one configuration, so any configuration index other than 0 stalls.
          if ((setup.value & 0xFF) != 0) return -EPIPE;
          answer = configurationDescriptor();
          break;
        case USB_DT_STRING: answer = stringDescriptor(static_cast<std::uint8_t>(setup.value & 0xFF)); break;
        default: return -EPIPE;
      }
      // An empty answer means an unknown string index, which stalls.
      if (answer.isEmpty()) return -EPIPE;
      break;
    case USB_REQ_GET_STATUS: answer = QByteArray(2, '\0'); break;
    case USB_REQ_GET_CONFIGURATION: answer = QByteArray(1, static_cast<char>(configuration_)); break;
    case USB_REQ_GET_INTERFACE: answer = QByteArray(1, '\0'); break;
    default: return -EPIPE;
  }
  // Returns at most data.size() bytes: a request for 9 bytes of a 32-byte configuration descriptor
  // gets the 9-byte header.
  const std::size_t n = std::min<std::size_t>(data.size(), static_cast<std::size_t>(answer.size()));
  std::memcpy(data.data(), answer.constData(), n);
  return static_cast<int>(n);
}

int UsbDevice::standardOut(const UsbSetup& setup) {
  switch (setup.request) {
    case USB_REQ_SET_CONFIGURATION:
      // Only configuration 0 (unconfigured) and configuration 1 are accepted; the value is later
      // reported by GET_CONFIGURATION.
      if (setup.value > 1) return -EPIPE;
      configuration_ = setup.value;
      return 0;
    case USB_REQ_SET_INTERFACE: return setup.value == 0 ? 0 : -EPIPE;
    case USB_REQ_CLEAR_FEATURE:
      // A CLEAR_FEATURE sent to an endpoint clears its halt; wIndex holds the endpoint address.
      // Other recipients are accepted without effect.
      if ((setup.requestType & 0x1F) == USB_RECIP_ENDPOINT) halted_.erase(static_cast<std::uint8_t>(setup.index));
      return 0;
    case USB_REQ_SET_FEATURE: return 0;
    default: return -EPIPE;
  }
}

int UsbDevice::control(const UsbSetup& setup, std::span<std::uint8_t> data) {
  // Type 0 is standard, which is answered here. Type 3 is reserved and stalls. Class (1) and
  // vendor (2) requests both go to the vendor hooks.
  if (setup.type() == 0) return setup.in() ? standardIn(setup, data) : standardOut(setup);
  if (setup.type() == 3) return -EPIPE;
  return setup.in() ? vendorIn(setup, data) : vendorOut(setup, data);
}

// Shared path for synchronous and queued bulk or interrupt transfers. An unknown endpoint gives
// -ENOENT, and a halted endpoint gives -EPIPE without reaching the hooks.
int UsbDevice::bulk(std::uint8_t endpoint, std::span<std::uint8_t> data, bool idle) {
  if (!hasEndpoint(endpoint)) return -ENOENT;
  if (halted_.count(endpoint) != 0) {
    haltedTransfer(endpoint);
    return -EPIPE;
  }
  const int result = (endpoint & 0x80) != 0 ? bulkIn(endpoint, data, idle) : bulkOut(endpoint, data);
  // A stall from a hook leaves the endpoint halted until CLEAR_HALT, RESETEP, a clear-feature
  // request or a reset. kNotYet passes through without halting.
  if (result == -EPIPE) halted_.insert(endpoint);
  return result;
}

// ---- asynchronous transfers ----

void UsbDevice::finish(Urb& urb, int result) {
  // Halts only bulk or interrupt endpoints; a stalled control request does not halt endpoint 0.
  if (result == -EPIPE && urb.type != USBDEVFS_URB_TYPE_CONTROL) halted_.insert(urb.endpoint);
  urb.done = true;
  // Splits the result: a negative errno becomes the status with 0 bytes, and a byte count becomes
  // actual with status 0.
  urb.status = result < 0 ? result : 0;
  urb.actual = result < 0 ? 0 : result;
  // Stamps the completion order that reap uses to hand out the oldest finished URB first.
  urb.order = ++finished_;
  const std::span<std::uint8_t> block = urb.block.bytes();
  // Writes status and length back into the caller's own usbdevfs_urb, where the program reads them
  // after reaping.
  put32(block, offsetof(usbdevfs_urb, status), static_cast<std::uint32_t>(urb.status));
  put32(block, offsetof(usbdevfs_urb, actual_length), static_cast<std::uint32_t>(urb.actual));
}

// Tries the pending IN transfers in submission order; control and OUT transfers are always
// finished when submitted.
void UsbDevice::serviceIn(bool idle) {
  for (Urb& urb : urbs_) {
    if (urb.done || urb.type == USBDEVFS_URB_TYPE_CONTROL || (urb.endpoint & 0x80) == 0) continue;
    const int result = bulk(urb.endpoint, urb.buffer, idle);
    // Stops at the first IN transfer that has no data, so any later IN request, on any endpoint,
    // cannot complete before it.
    if (result == kNotYet) return;  // later requests wait behind this one
    finish(urb, result);
  }
}

void UsbDevice::submit(DeviceCall& call) {
  // Copies the caller's usbdevfs_urb out of its memory before checking it; a short or unreadable
  // argument fails with EFAULT.
  const std::span<std::uint8_t> block = call.memory(sizeof(usbdevfs_urb));
  if (block.size() < sizeof(usbdevfs_urb)) return call.complete(-1, EFAULT);
  usbdevfs_urb head{};
  std::memcpy(&head, block.data(), sizeof head);
  if (head.buffer_length < 0) return call.complete(-1, EINVAL);
  Urb urb;
  urb.type = head.type;
  urb.endpoint = head.endpoint;
  if (head.buffer_length > 0) {
    // Resolves the buffer pointer stored in the urb's buffer field to buffer_length bytes of the
    // caller's memory.
    urb.buffer = call.pointee(offsetof(usbdevfs_urb, buffer), static_cast<std::size_t>(head.buffer_length));
    if (urb.buffer.empty()) return call.complete(-1, EFAULT);
  }
  if (urb.type == USBDEVFS_URB_TYPE_CONTROL) {
    // A control URB's buffer must hold at least the 8-byte setup packet.
    if (urb.buffer.size() < 8) return call.complete(-1, EINVAL);
  } else if (urb.type == USBDEVFS_URB_TYPE_BULK || urb.type == USBDEVFS_URB_TYPE_INTERRUPT) {
    if (!hasEndpoint(urb.endpoint)) return call.complete(-1, ENOENT);
  } else {
    return call.complete(-1, EINVAL);  // no isochronous endpoints here
  }
  // Keeps the urb memory past this call, so finish and reap can write into it later.
  urb.block = call.keep();
  urbs_.push_back(std::move(urb));
  // A deque's push_back does not move existing elements, so this reference and the other queued
  // URBs stay valid.
  Urb& queued = urbs_.back();
  if (queued.type == USBDEVFS_URB_TYPE_CONTROL) {
    const std::uint8_t* s = queued.buffer.data();
    // Decodes the setup packet little-endian from the buffer's first 8 bytes.
    const UsbSetup setup{s[0], s[1], static_cast<std::uint16_t>(s[2] | s[3] << 8),
                         static_cast<std::uint16_t>(s[4] | s[5] << 8), static_cast<std::uint16_t>(s[6] | s[7] << 8)};
    // Data follows the setup packet and is limited to both wLength and the space left: with 8 + 64
    // bytes and wLength 18, the span is 18 bytes.
    const std::size_t length = std::min<std::size_t>(setup.length, queued.buffer.size() - 8);
    finish(queued, control(setup, queued.buffer.subspan(8, length)));
  } else if ((queued.endpoint & 0x80) == 0) {
    // OUT transfers run at once. IN transfers stay queued, and the serviceIn call below may finish
    // them at once if data is waiting.
    finish(queued, bulk(queued.endpoint, queued.buffer, false));
  }
  serviceIn(false);
  call.complete(0);
}

// Answers both REAPURB and REAPURBNDELAY without blocking, handing back the earliest-finished URB.
void UsbDevice::reap(DeviceCall& call) {
  auto next = [this] {
    auto best = urbs_.end();
    for (auto it = urbs_.begin(); it != urbs_.end(); ++it)
      if (it->done && (best == urbs_.end() || it->order < best->order)) best = it;
    return best;
  };
  auto it = next();
  if (it == urbs_.end()) {
    // Nothing has finished: time passes for the device while the host polls.
    serviceIn(true);
    it = next();
  }
  // With nothing finished, the error is ENODEV after the device has vanished and EAGAIN otherwise.
  if (it == urbs_.end()) return call.complete(-1, vanished() ? ENODEV : EAGAIN);
  // Writes the URB's own address into the caller's pointer argument, the value the program
  // submitted.
  if (call.memory(sizeof(void*)).size() < sizeof(void*) || !call.pointAt(0, it->block))
    return call.complete(-1, EFAULT);
  // The URB leaves the queue only after a successful reap, so a failed write to the pointer keeps
  // it for the next reap.
  urbs_.erase(it);
  call.complete(0);
}

void UsbDevice::discard(DeviceCall& call) {
  // The argument is the address of the usbdevfs_urb that was submitted, matched against each kept
  // block.
  const std::uintptr_t address = call.value();
  for (Urb& urb : urbs_) {
    if (urb.block.address() != address) continue;
    // A URB that has already finished cannot be discarded; it falls through to EINVAL, as does an
    // address that was never submitted.
    if (urb.done) break;
    // The cancelled URB stays queued with ECONNRESET until it is reaped.
    finish(urb, -ECONNRESET);
    return call.complete(0);
  }
  call.complete(-1, EINVAL);
}

bool UsbDevice::answersAfterVanishing(DeviceCall& call) {
  std::lock_guard lock(mutex_);
  const unsigned long request = call.request();
  // Only reap requests are answered after the device vanishes; any other request returns false and
  // is left to the caller of this hook.
  if (request != USBDEVFS_REAPURBNDELAY && request != USBDEVFS_REAPURB) return false;
  // The host controller ends what was in flight when the device went away.
  for (Urb& urb : urbs_)
    if (!urb.done) finish(urb, -ESHUTDOWN);
  // Each reap removes one URB, so every transfer in flight is reaped exactly once before this
  // returns false.
  if (urbs_.empty()) return false;
  reap(call);
  return true;
}

// ---- the usbdevfs ioctls ----

void UsbDevice::ioctl(DeviceCall& call) {
  std::lock_guard lock(mutex_);
  const unsigned long request = call.request();
  // Reads the argument's first 32-bit word, the int or unsigned that many of these requests point
  // to.
  auto number = [&call] { return get32(call.memory(sizeof(std::uint32_t))); };
  switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
      auto caps = call.memory(sizeof(std::uint32_t));
      put32(caps, 0, kCapabilities);
      return call.complete(0);
    }
    case USBDEVFS_CLAIMINTERFACE: {
      const unsigned interface = number();
      // Only interface 0 exists. Claiming it twice succeeds because claimed_ is a set.
      if (interface != 0) return call.complete(-1, ENOENT);
      claimed_.insert(interface);
      return call.complete(0);
    }
    case USBDEVFS_RELEASEINTERFACE: {
      const unsigned interface = number();
      // Releasing an interface that is not claimed fails with EINVAL.
      if (claimed_.erase(interface) == 0) return call.complete(-1, EINVAL);
      return call.complete(0);
    }
    case USBDEVFS_SETCONFIGURATION: {
      const auto value = static_cast<int>(number());
      if (value > 1) return call.complete(-1, EINVAL);
      // A negative value means unconfigured, which is stored as configuration 0.
      configuration_ = value < 0 ? 0u : static_cast<unsigned>(value);
      return call.complete(0);
    }
    case USBDEVFS_SETINTERFACE: {
      auto setting = call.memory(sizeof(usbdevfs_setinterface));
      // The interface and altsetting words must both be 0, the only ones the descriptors declare.
      if (get32(setting, 0) != 0 || get32(setting, 4) != 0) return call.complete(-1, EINVAL);
      return call.complete(0);
    }
    case USBDEVFS_RESET:
      // A reset clears every halt and calls the busReset hook. Queued URBs and the configuration
      // are left as they are.
      ++resets_;
      halted_.clear();
      busReset();
      return call.complete(0);
    case USBDEVFS_CLEAR_HALT:
    case USBDEVFS_RESETEP: {
      const auto endpoint = static_cast<std::uint8_t>(number());
      if (!hasEndpoint(endpoint)) return call.complete(-1, ENOENT);
      halted_.erase(endpoint);
      return call.complete(0);
    }
    case USBDEVFS_GETDRIVER: return call.complete(-1, ENODATA);  // no kernel driver bound
    case USBDEVFS_IOCTL: {
      auto command = call.memory(sizeof(usbdevfs_ioctl));
      // Reads the nested command code at its offset; the nested argument is never touched.
      const auto code = static_cast<unsigned long>(get32(command, offsetof(usbdevfs_ioctl, ioctl_code)));
      if (code == USBDEVFS_DISCONNECT) return call.complete(-1, ENODATA);  // nothing to detach
      if (code == USBDEVFS_CONNECT) return call.complete(0);
      return call.complete(-1, ENOTTY);
    }
    // The result is the ch9 speed code itself, returned as the ioctl's value.
    case USBDEVFS_GET_SPEED: return call.complete(static_cast<long>(speedCode(identity_.speedMbps)));
    case USBDEVFS_CONNECTINFO: {
      auto info = call.memory(sizeof(usbdevfs_connectinfo));
      put32(info, 0, identity_.address);
      // The slow flag is set only below 12 Mbps, that is, for a low-speed device.
      if (info.size() > 4) info[4] = identity_.speedMbps < 12 ? 1 : 0;
      return call.complete(0);
    }
    case USBDEVFS_CONTROL: {
      auto block = call.memory(sizeof(usbdevfs_ctrltransfer));
      if (block.size() < sizeof(usbdevfs_ctrltransfer)) return call.complete(-1, EFAULT);
      usbdevfs_ctrltransfer c{};
      std::memcpy(&c, block.data(), sizeof c);
      std::span<std::uint8_t> data;
      // Resolves the data pointer only when there is data; a zero-length request runs with an
      // empty span.
      if (c.wLength > 0) data = call.pointee(offsetof(usbdevfs_ctrltransfer, data), c.wLength);
      if (c.wLength > 0 && data.empty()) return call.complete(-1, EFAULT);
      const int result = control({c.bRequestType, c.bRequest, c.wValue, c.wIndex, c.wLength}, data);
      // Hook errors are negative errnos; they become a -1 return with the positive errno.
      return result < 0 ? call.complete(-1, -result) : call.complete(result);
    }
    case USBDEVFS_BULK: {
      auto block = call.memory(sizeof(usbdevfs_bulktransfer));
      if (block.size() < sizeof(usbdevfs_bulktransfer)) return call.complete(-1, EFAULT);
      usbdevfs_bulktransfer b{};
      std::memcpy(&b, block.data(), sizeof b);
      std::span<std::uint8_t> data;
      if (b.len > 0) data = call.pointee(offsetof(usbdevfs_bulktransfer, data), b.len);
      if (b.len > 0 && data.empty()) return call.complete(-1, EFAULT);
      const auto endpoint = static_cast<std::uint8_t>(b.ep);
      int result = bulk(endpoint, data, false);
      // A synchronous bulk call cannot stay pending, so a second, idle attempt stands for the
      // whole timeout passing; if that is still pending, the call times out.
      if (result == kNotYet) result = bulk(endpoint, data, true);  // the whole timeout passes
      if (result == kNotYet) result = -ETIMEDOUT;
      return result < 0 ? call.complete(-1, -result) : call.complete(result);
    }
    // URB calls complete the DeviceCall themselves and return from here.
    case USBDEVFS_SUBMITURB: return submit(call);
    case USBDEVFS_REAPURB:  // would wait; nothing here finishes without another call
    case USBDEVFS_REAPURBNDELAY: return reap(call);
    case USBDEVFS_DISCARDURB: return discard(call);
    case USBDEVFS_DISCSIGNAL: return call.complete(0);
    default:
      // CONNINFO_EX encodes the caller's structure size in the request number, so it is matched by
      // type and number for any size.
      if (_IOC_TYPE(request) == 'U' && _IOC_NR(request) == _IOC_NR(USBDEVFS_CONNINFO_EX(0))) {
        // Copies no more than both the caller's size and the kernel structure allow, and returns
        // that byte count as the result.
        const std::size_t size = std::min<std::size_t>(_IOC_SIZE(request), sizeof(usbdevfs_conninfo_ex));
        auto info = call.memory(size);
        usbdevfs_conninfo_ex c{};
        c.size = sizeof c;
        c.busnum = identity_.bus;
        c.devnum = identity_.address;
        c.speed = speedCode(identity_.speedMbps);
        c.num_ports = 1;
        c.ports[0] = static_cast<std::uint8_t>(identity_.address);
        std::memcpy(info.data(), &c, std::min(size, info.size()));
        return call.complete(static_cast<long>(std::min(size, info.size())));
      }
      // Any other request is recorded for the test and fails with ENOTTY.
      unknown_.push_back(request);
      return call.complete(-1, ENOTTY);
  }
}

}  // namespace suite::testbed
