/*
 * Reaches the USBasp through libusb control transfers: request reads the device's answer into a
 * buffer and send writes data to it, both as vendor requests with the direction bit added per
 * call. The libusb context is created on the first open and kept until destruction, while each
 * open closes and replaces the device handle. findUsbaspCables lists one entry per device matching
 * the USBasp vendor and product ids, all under one name and with no serial.
 */
#include "LibUsbaspLink.h"

#include "PortError.h"
#include "UsbCableAdvice.h"
#include "UsbCableTexts.h"

#include <libusb.h>

#include <array>

namespace quellor::isp {
namespace {

const QString kName = QStringLiteral("USBasp");
constexpr unsigned kTimeoutMs = 5000;
// A vendor request to the device; the direction bit is added per request.
constexpr std::uint8_t kVendorRequest =
    static_cast<std::uint8_t>(LIBUSB_REQUEST_TYPE_VENDOR) | static_cast<std::uint8_t>(LIBUSB_RECIPIENT_DEVICE);

class LibUsbaspLink final : public UsbaspLink {
 public:
  ~LibUsbaspLink() override {
    close();
    if (usb_) libusb_exit(usb_);
  }

  void open() override {
    close();
    // A failed init leaves no context, so the next open tries again.
    if (!usb_ && libusb_init(&usb_) != 0) {
      usb_ = nullptr;
      throw PortError(text::kUsbCableNotFound.arg(kName));
    }
    // Takes the first device with these ids; nothing selects among several.
    handle_ = libusb_open_device_with_vid_pid(usb_, usbasp::kVendorId, usbasp::kProductId);
    if (!handle_) throw PortError(withUsbCableAdvice(text::kUsbCableNotFound.arg(kName)));
  }

  void close() noexcept override {
    if (!handle_) return;
    libusb_close(handle_);
    handle_ = nullptr;
  }

  std::size_t request(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                      std::span<std::uint8_t> answer) override {
    return control(LIBUSB_ENDPOINT_IN, request, value, index, answer.data(), answer.size());
  }

  std::size_t send(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                   std::span<const std::uint8_t> data) override {
    // libusb only reads the buffer of a transfer to the device.
    return control(LIBUSB_ENDPOINT_OUT, request, value, index, const_cast<std::uint8_t*>(data.data()), data.size());
  }

 private:
  std::size_t control(std::uint8_t direction, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                      std::uint8_t* data, std::size_t length) {
    // Calls before open or after close are reported as the cable being gone.
    if (!handle_) throw PortError(text::kUsbCableGone.arg(kName));
    const int result =
        libusb_control_transfer(handle_, static_cast<std::uint8_t>(kVendorRequest | direction), request,
                                value, index, data, static_cast<std::uint16_t>(length), kTimeoutMs);
    if (result == LIBUSB_ERROR_NO_DEVICE) throw PortError(text::kUsbCableGone.arg(kName));
    if (result < 0)
      throw PortError(text::kUsbTransferFailed.arg(kName, QString::fromLatin1(libusb_error_name(result))));
    // A non-negative result is the count of bytes actually moved, which may be less than the
    // buffer size.
    return static_cast<std::size_t>(result);
  }

 private:
  libusb_context* usb_ = nullptr;
  libusb_device_handle* handle_ = nullptr;
};

}  // namespace

std::unique_ptr<UsbaspLink> createLibUsbaspLink() { return std::make_unique<LibUsbaspLink>(); }

std::vector<FoundUsbCable> findUsbaspCables() {
  std::vector<FoundUsbCable> found;
  libusb_context* usb = nullptr;
  // A failed init yields an empty list rather than an error.
  if (libusb_init(&usb) != 0) return found;
  libusb_device** list = nullptr;
  const ssize_t count = libusb_get_device_list(usb, &list);
  for (ssize_t i = 0; i < count; ++i) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(list[i], &descriptor) != 0) continue;
    if (descriptor.idVendor != usbasp::kVendorId || descriptor.idProduct != usbasp::kProductId) continue;
    found.push_back({CableChoice{CableChoice::Kind::Usbasp, 0, {}}, kName});
  }
  // The 1 also drops the list's reference to each device.
  if (list) libusb_free_device_list(list, 1);
  libusb_exit(usb);
  return found;
}

}  // namespace quellor::isp
