// The emulated USB device under the real libusb-1.0: found by vendor and
// product through sysfs, opened, its descriptors and strings read, vendor
// requests both ways, bulk transfers synchronous and asynchronous (through
// libusb's event loop on the socket-backed node), a stall cleared, a
// cancelled transfer, and an unplug that ends the transfer in flight.
#include "UsbDevice.h"

#include <gtest/gtest.h>

#include <libusb.h>

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using suite::testbed::Testbed;
using suite::testbed::UsbDevice;
using suite::testbed::UsbIdentity;
using suite::testbed::UsbSetup;

// The pair libusb_open_device_with_vid_pid looks for; loopIdentity gives the emulated device the
// same pair.
constexpr std::uint16_t kVendor = 0x1209;
constexpr std::uint16_t kProduct = 0x0001;

// The release is checked later as bcdDevice, and the serial is read back over the control pipe as
// a string descriptor. The endpoints are IN 0x81 and OUT 0x02, each paired with 64.
UsbIdentity loopIdentity() {
  UsbIdentity id;
  id.vendor = kVendor;
  id.product = kProduct;
  id.release = 0x0102;
  id.manufacturer = QStringLiteral("Test bed");
  id.productName = QStringLiteral("Loop");
  id.serial = QStringLiteral("LOOP0001");
  id.endpoints = {{0x81, 64}, {0x02, 64}};
  return id;
}

// Vendor request 1 stores wValue and the data; request 2 gives them back.
// Bulk OUT bytes come back on bulk IN, each plus one; an IN transfer waits
// until there is something. Request 3 stalls the IN endpoint.
class LoopDevice final : public UsbDevice {
 public:
  LoopDevice() : UsbDevice(loopIdentity()) {}

 protected:
  // Request 3 only arms the stall and reports 0 bytes. Any request other than 1 or 3 returns
  // -EPIPE, which libusb reports as LIBUSB_ERROR_PIPE, as the unknown-request check expects.
  int vendorOut(const UsbSetup& setup, std::span<const std::uint8_t> data) override {
    if (setup.request == 3) {
      stallIn_ = true;
      return 0;
    }
    if (setup.request != 1) return -EPIPE;
    value_ = setup.value;
    stored_.assign(data.begin(), data.end());
    return static_cast<int>(data.size());
  }
  int vendorIn(const UsbSetup& setup, std::span<std::uint8_t> data) override {
    // The reply is wValue low byte first, then as much stored data as fits after those two bytes.
    // With 0xBEEF stored with 7, 8, 9 and an 8-byte buffer, the reply is EF BE 07 08 09 and the
    // return value is 5.
    if (setup.request != 2 || data.size() < 2) return -EPIPE;
    data[0] = static_cast<std::uint8_t>(value_ & 0xFF);
    data[1] = static_cast<std::uint8_t>(value_ >> 8);
    const std::size_t n = std::min(data.size() - 2, stored_.size());
    std::copy_n(stored_.begin(), n, data.begin() + 2);
    return static_cast<int>(n + 2);
  }
  int bulkOut(std::uint8_t, std::span<const std::uint8_t> data) override {
    // Each byte is queued plus one, wrapping at 255 through the uint8_t cast. The endpoint
    // argument is ignored.
    for (std::uint8_t b : data) queue_.push_back(static_cast<std::uint8_t>(b + 1));
    return static_cast<int>(data.size());
  }
  int bulkIn(std::uint8_t, std::span<std::uint8_t> data, bool) override {
    // The flag clears on the first IN after request 3. The test still expects a second read to
    // fail, so the halt lasts beyond this flag until libusb_clear_halt.
    if (stallIn_) {
      stallIn_ = false;
      return -EPIPE;
    }
    // kNotYet leaves the transfer pending instead of completing it empty. This lets the
    // asynchronous IN wait for the later OUT, and makes a synchronous usbdevfs IN time out.
    if (queue_.empty()) return kNotYet;
    // At most the buffer size is handed over; the remaining bytes stay queued for the next IN.
    const std::size_t n = std::min(data.size(), queue_.size());
    for (std::size_t i = 0; i < n; ++i) {
      data[i] = queue_.front();
      queue_.pop_front();
    }
    return static_cast<int>(n);
  }

 private:
  std::uint16_t value_ = 0;
  std::vector<std::uint8_t> stored_;
  std::deque<std::uint8_t> queue_;
  bool stallIn_ = false;
};

// Owns one context and at most one handle; the destructor closes the handle before it exits the
// context.
struct Usb {
  Usb() { EXPECT_EQ(libusb_init(&ctx), 0); }
  ~Usb() {
    if (handle) libusb_close(handle);
    libusb_exit(ctx);
  }
  libusb_context* ctx = nullptr;
  libusb_device_handle* handle = nullptr;
};

// Filled in by onDone through user_data. The status starts as an error, so a transfer that never
// completes does not read as a success.
struct Transfer {
  bool done = false;
  libusb_transfer_status status = LIBUSB_TRANSFER_ERROR;
  int actual = 0;
};

// Runs inside libusb's event handling, on the thread that calls waitFor or the polling loop.
void LIBUSB_CALL onDone(libusb_transfer* transfer) {
  auto* t = static_cast<Transfer*>(transfer->user_data);
  t->done = true;
  t->status = transfer->status;
  t->actual = transfer->actual_length;
}

void waitFor(libusb_context* ctx, const Transfer& t) {
  // Bounded: a transfer that never ends fails the test instead of hanging it.
  for (int turns = 0; !t.done && turns < 100'000; ++turns) {
    timeval zero{0, 0};
    // A zero timeout polls once without blocking, so the loop counts turns rather than time.
    libusb_handle_events_timeout_completed(ctx, &zero, nullptr);
  }
}

TEST(UsbDevice, LibusbFindsOpensAndTalksToTheEmulatedDevice) {
  Testbed bed;
  LoopDevice device;
  device.plugInto(bed);
  Usb usb;
  usb.handle = libusb_open_device_with_vid_pid(usb.ctx, kVendor, kProduct);
  ASSERT_NE(usb.handle, nullptr);

  libusb_device* dev = libusb_get_device(usb.handle);
  // Bus 1, address 2 and full speed are what libusb reads back for the emulated device.
  EXPECT_EQ(libusb_get_bus_number(dev), 1);
  EXPECT_EQ(libusb_get_device_address(dev), 2);
  EXPECT_EQ(libusb_get_device_speed(dev), LIBUSB_SPEED_FULL);
  libusb_device_descriptor desc{};
  ASSERT_EQ(libusb_get_device_descriptor(dev, &desc), 0);
  EXPECT_EQ(desc.bcdDevice, 0x0102);
  libusb_config_descriptor* config = nullptr;
  ASSERT_EQ(libusb_get_active_config_descriptor(dev, &config), 0);
  ASSERT_EQ(config->bNumInterfaces, 1);
  ASSERT_EQ(config->interface[0].altsetting[0].bNumEndpoints, 2);
  EXPECT_EQ(config->interface[0].altsetting[0].endpoint[0].bEndpointAddress, 0x81);
  libusb_free_config_descriptor(config);

  unsigned char text[64] = {};
  ASSERT_GT(libusb_get_string_descriptor_ascii(usb.handle, desc.iSerialNumber, text, sizeof text), 0);
  EXPECT_STREQ(reinterpret_cast<char*>(text), "LOOP0001") << "read over the control pipe";

  EXPECT_EQ(libusb_detach_kernel_driver(usb.handle, 0), LIBUSB_ERROR_NOT_FOUND) << "no kernel driver bound";
  int active = 0;
  EXPECT_EQ(libusb_get_configuration(usb.handle, &active), 0);
  EXPECT_EQ(active, 1);
  // The interface must be claimed before the bulk transfers below; device.claimed shows that the
  // claim reached the emulated device.
  ASSERT_EQ(libusb_claim_interface(usb.handle, 0), 0);
  EXPECT_TRUE(device.claimed(0));

  // A vendor request out and back in.
  unsigned char out[3] = {7, 8, 9};
  // 0x40 is a vendor request from host to device, so the device stores wValue 0xBEEF together with
  // the three data bytes.
  EXPECT_EQ(libusb_control_transfer(usb.handle, 0x40, 1, 0xBEEF, 0, out, 3, 1000), 3);
  unsigned char in[8] = {};
  // 0xC0 is the device-to-host vendor request. The 5 bytes are the two wValue bytes plus the three
  // stored ones.
  ASSERT_EQ(libusb_control_transfer(usb.handle, 0xC0, 2, 0, 0, in, sizeof in, 1000), 5);
  EXPECT_EQ(std::vector<int>(in, in + 5), (std::vector<int>{0xEF, 0xBE, 7, 8, 9}));
  EXPECT_EQ(libusb_control_transfer(usb.handle, 0xC0, 9, 0, 0, in, sizeof in, 1000), LIBUSB_ERROR_PIPE)
      << "an unknown request stalls";

  // Bulk, synchronous: libusb submits and reaps underneath.
  unsigned char bytes[100];
  for (int i = 0; i < 100; ++i) bytes[i] = static_cast<unsigned char>(i);
  int moved = 0;
  // The 100 OUT bytes 0 to 99 queue the values 1 to 100, and one IN of up to 128 bytes drains them
  // all, so moved is 100.
  ASSERT_EQ(libusb_bulk_transfer(usb.handle, 0x02, bytes, 100, &moved, 1000), 0);
  EXPECT_EQ(moved, 100);
  unsigned char back[128] = {};
  ASSERT_EQ(libusb_bulk_transfer(usb.handle, 0x81, back, sizeof back, &moved, 1000), 0);
  ASSERT_EQ(moved, 100);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(back[i], i + 1) << i;

  // Asynchronous: the IN transfer goes first and waits for the OUT.
  Transfer reading, writing;
  // r is reused below for the cancel, stall-free and unplug cases. Both transfers are freed only
  // after the unplug.
  libusb_transfer* r = libusb_alloc_transfer(0);
  libusb_transfer* w = libusb_alloc_transfer(0);
  std::memset(back, 0, sizeof back);
  libusb_fill_bulk_transfer(r, usb.handle, 0x81, back, 10, onDone, &reading, 1000);
  libusb_fill_bulk_transfer(w, usb.handle, 0x02, bytes, 10, onDone, &writing, 1000);
  ASSERT_EQ(libusb_submit_transfer(r), 0);
  // Twenty non-blocking turns give the IN a chance to complete wrongly before any data exists.
  for (int i = 0; i < 20; ++i) {
    timeval zero{0, 0};
    libusb_handle_events_timeout_completed(usb.ctx, &zero, nullptr);
  }
  EXPECT_FALSE(reading.done) << "nothing to read yet";
  ASSERT_EQ(libusb_submit_transfer(w), 0);
  // The OUT is awaited first; it queues the bytes that the pending IN then receives.
  waitFor(usb.ctx, writing);
  waitFor(usb.ctx, reading);
  EXPECT_EQ(writing.status, LIBUSB_TRANSFER_COMPLETED);
  EXPECT_EQ(writing.actual, 10);
  EXPECT_EQ(reading.status, LIBUSB_TRANSFER_COMPLETED);
  ASSERT_EQ(reading.actual, 10);
  // The OUT sent 0 to 9, so the tenth byte back is 9 plus 1.
  EXPECT_EQ(back[9], 10);

  // A cancelled transfer comes back cancelled.
  reading = {};
  // r is resubmitted with the same buffer and callback. reading was reset, so done starts false
  // again.
  ASSERT_EQ(libusb_submit_transfer(r), 0);
  ASSERT_EQ(libusb_cancel_transfer(r), 0);
  waitFor(usb.ctx, reading);
  EXPECT_EQ(reading.status, LIBUSB_TRANSFER_CANCELLED);

  // A stall halts the endpoint until it is cleared.
  EXPECT_EQ(libusb_control_transfer(usb.handle, 0x40, 3, 0, 0, nullptr, 0, 1000), 0);
  EXPECT_EQ(libusb_bulk_transfer(usb.handle, 0x81, back, 10, &moved, 1000), LIBUSB_ERROR_PIPE);
  EXPECT_EQ(libusb_bulk_transfer(usb.handle, 0x81, back, 10, &moved, 1000), LIBUSB_ERROR_PIPE) << "still halted";
  EXPECT_EQ(libusb_clear_halt(usb.handle, 0x81), 0);
  // After the halt is cleared, one OUT byte is queued so the next IN has data and completes
  // instead of waiting.
  ASSERT_EQ(libusb_bulk_transfer(usb.handle, 0x02, bytes, 1, &moved, 1000), 0);
  EXPECT_EQ(libusb_bulk_transfer(usb.handle, 0x81, back, 10, &moved, 1000), 0);

  // Pulled out with a transfer in flight: it ends with "no device".
  reading = {};
  ASSERT_EQ(libusb_submit_transfer(r), 0);
  // Unplugging while r is pending must end it with LIBUSB_TRANSFER_NO_DEVICE. Every later call on
  // the handle gets LIBUSB_ERROR_NO_DEVICE, including release_interface.
  device.unplugFrom(bed);
  waitFor(usb.ctx, reading);
  EXPECT_TRUE(reading.done);
  EXPECT_EQ(reading.status, LIBUSB_TRANSFER_NO_DEVICE);
  EXPECT_EQ(libusb_bulk_transfer(usb.handle, 0x02, bytes, 1, &moved, 1000), LIBUSB_ERROR_NO_DEVICE);
  libusb_free_transfer(r);
  libusb_free_transfer(w);
  EXPECT_EQ(libusb_release_interface(usb.handle, 0), LIBUSB_ERROR_NO_DEVICE);

  // gtest builds the streamed message only when the check fails, so front() is reached only when
  // the list is not empty.
  EXPECT_TRUE(device.unknownRequests().empty()) << std::hex << device.unknownRequests().front();
}

TEST(UsbDevice, SynchronousUsbdevfsCallsWork) {
  // USBDEVFS_CONTROL and USBDEVFS_BULK, which libusb itself does not use.
  Testbed bed;
  LoopDevice device;
  device.plugInto(bed);
  // Talks to the node directly through usbdevfs ioctls, without libusb.
  const int fd = ::open(device.devNode().toLocal8Bit().constData(), O_RDWR);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  unsigned char descriptor[18] = {};
  // A standard GET_DESCRIPTOR for the device descriptor, with type 1 in the high byte of wValue.
  // Its 18 bytes hold the vendor id little-endian at offsets 8 and 9.
  usbdevfs_ctrltransfer get{0x80, 6, 0x0100, 0, sizeof descriptor, 1000, descriptor};
  ASSERT_EQ(::ioctl(fd, USBDEVFS_CONTROL, &get), 18);
  EXPECT_EQ(descriptor[8] | descriptor[9] << 8, kVendor);
  unsigned char data[4] = {1, 2, 3, 4};
  usbdevfs_bulktransfer out{0x02, 4, 1000, data};
  ASSERT_EQ(::ioctl(fd, USBDEVFS_BULK, &out), 4);
  unsigned char back[8] = {};
  usbdevfs_bulktransfer in{0x81, 8, 1000, back};
  // Eight bytes are asked for but only the four queued ones, 2 to 5, exist, so the ioctl returns
  // 4.
  ASSERT_EQ(::ioctl(fd, USBDEVFS_BULK, &in), 4);
  EXPECT_EQ(back[3], 5);
  EXPECT_EQ(::ioctl(fd, USBDEVFS_BULK, &in), -1) << "nothing more: the transfer times out";
  EXPECT_EQ(errno, ETIMEDOUT);
  ::close(fd);
}

}  // namespace
