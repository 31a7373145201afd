#include "LibFtdiPort.h"

#include "PortError.h"
#include "UsbCableTexts.h"

#include <ftdi.h>

#include <array>
#include <vector>

namespace quellor::isp {
namespace {

constexpr int kFtdiVendor = 0x0403;
constexpr std::array<int, 2> kProducts{0x6001 /* FT232R */, 0x6014 /* FT232H */};
const QString kName = QStringLiteral("FT232R/FT232H");
// The bit-bang rate asked of libftdi. Two pin updates make one SCK period,
// so SCK stays well below a quarter of the slowest chip clock the devices
// run at; a faster rate shortens each round trip on the wire.
constexpr int kBaudRate = 50'000;

class LibFtdiPort final : public FtdiPort {
 public:
  explicit LibFtdiPort(QString serial) : serial_(std::move(serial)) {}
  ~LibFtdiPort() override { close(); }

  void open(std::uint8_t outputMask) override {
    close();
    ctx_ = ftdi_new();
    if (!ctx_) throw PortError(text::kUsbTransferFailed.arg(kName, QStringLiteral("нет памяти")));
    const QByteArray serial = serial_.toLatin1();
    int opened = -1;
    for (int product : kProducts) {
      opened = ftdi_usb_open_desc(ctx_, kFtdiVendor, product, nullptr, serial_.isEmpty() ? nullptr : serial.constData());
      if (opened == 0) break;
    }
    if (opened != 0) {
      close();
      throw PortError(text::kUsbCableNotFound.arg(serial_.isEmpty() ? kName : kName + u' ' + serial_));
    }
    check(ftdi_usb_reset(ctx_));
    check(ftdi_set_latency_timer(ctx_, 1));
    check(ftdi_set_bitmode(ctx_, outputMask, BITMODE_SYNCBB));
    check(ftdi_set_baudrate(ctx_, kBaudRate));
    check(ftdi_tcioflush(ctx_));
    std::array<std::uint8_t, 1> low{0}, in{0};
    exchange(low, in);
  }

  void close() noexcept override {
    if (!ctx_) return;
    ftdi_set_bitmode(ctx_, 0, BITMODE_RESET);  // the pins go back to inputs
    ftdi_usb_close(ctx_);
    ftdi_free(ctx_);
    ctx_ = nullptr;
  }

  std::size_t exchange(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) override {
    if (!ctx_) throw PortError(text::kUsbCableGone.arg(kName));
    // The read is submitted first so that the adapter's small receive buffer
    // is emptied while the write streams in.
    std::vector<unsigned char> buffer(out.begin(), out.end());
    ftdi_transfer_control* reading = ftdi_read_data_submit(ctx_, in.data(), static_cast<int>(in.size()));
    ftdi_transfer_control* writing = ftdi_write_data_submit(ctx_, buffer.data(), static_cast<int>(buffer.size()));
    if (!reading || !writing) throw PortError(text::kUsbCableGone.arg(kName));
    const int written = ftdi_transfer_data_done(writing);
    const int read = ftdi_transfer_data_done(reading);
    if (written < 0) check(written);
    if (read < 0) check(read);
    return static_cast<std::size_t>(read);
  }

 private:
  void check(int result) {
    if (result >= 0) return;
    const QString reason = QString::fromLocal8Bit(ftdi_get_error_string(ctx_));
    if (result == -666 || result == -4 /* LIBUSB_ERROR_NO_DEVICE */) throw PortError(text::kUsbCableGone.arg(kName));
    throw PortError(text::kUsbTransferFailed.arg(kName, reason));
  }

  QString serial_;
  ftdi_context* ctx_ = nullptr;
};

}  // namespace

std::unique_ptr<FtdiPort> createLibFtdiPort(const QString& serial) { return std::make_unique<LibFtdiPort>(serial); }

std::vector<FoundUsbCable> findFtdiCables() {
  std::vector<FoundUsbCable> found;
  ftdi_context* ctx = ftdi_new();
  if (!ctx) return found;
  for (int product : kProducts) {
    ftdi_device_list* list = nullptr;
    if (ftdi_usb_find_all(ctx, &list, kFtdiVendor, product) < 0) continue;
    for (ftdi_device_list* item = list; item; item = item->next) {
      std::array<char, 128> serial{};
      ftdi_usb_get_strings(ctx, item->dev, nullptr, 0, nullptr, 0, serial.data(), static_cast<int>(serial.size()));
      CableChoice choice{CableChoice::Kind::Ftdi, 0, QString::fromLatin1(serial.data())};
      found.push_back({choice, QStringLiteral("%1 %2:%3 %4")
                                   .arg(kName)
                                   .arg(kFtdiVendor, 4, 16, QLatin1Char('0'))
                                   .arg(product, 4, 16, QLatin1Char('0'))
                                   .arg(choice.serial)
                                   .trimmed()});
    }
    ftdi_list_free(&list);
  }
  ftdi_free(ctx);
  return found;
}

}  // namespace quellor::isp
