#include "LibFtdiPort.h"

#include "PortError.h"
#include "UsbCableAdvice.h"
#include "UsbCableTexts.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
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

// The chips libftdi tells apart by bcdDevice; only the first two are wired
// as this cable expects (one interface, D0..D7 in bit-bang mode).
struct ChipType {
  ftdi_chip_type type;
  const char* name;
};
constexpr std::array<ChipType, 8> kChipTypes{{{TYPE_R, "FT232R"},
                                              {TYPE_232H, "FT232H"},
                                              {TYPE_AM, "FT8U232AM"},
                                              {TYPE_BM, "FT232BM"},
                                              {TYPE_2232C, "FT2232C"},
                                              {TYPE_2232H, "FT2232H"},
                                              {TYPE_4232H, "FT4232H"},
                                              {TYPE_230X, "FT230X"}}};

QString chipName(ftdi_chip_type type) {
  for (const ChipType& chip : kChipTypes)
    if (chip.type == type) return QString::fromLatin1(chip.name);
  return QStringLiteral("FTDI");
}

// Every bulk IN packet starts with two status bytes; in the second, these
// bits say that received bytes were lost (overrun, receive FIFO error).
constexpr std::uint8_t kLineStatusLost = 0x02 | 0x80;
// Read requests that come back without data, after the write went out,
// before the rest of the answer counts as lost (each is a latency period of
// the adapter, 1 ms).
constexpr int kEmptyReadsAtMost = 100;
constexpr unsigned kTransferTimeoutMs = 5000;
constexpr int kReadChunk = 4096;  // a multiple of both packet sizes

// One bulk transfer of an exchange, driven through libusb's event loop.
struct Bulk {
  libusb_transfer* transfer = libusb_alloc_transfer(0);
  int completed = 0;
  bool submitted = false;

  Bulk() = default;
  Bulk(const Bulk&) = delete;
  Bulk& operator=(const Bulk&) = delete;
  ~Bulk() { libusb_free_transfer(transfer); }

  static void LIBUSB_CALL onDone(libusb_transfer* transfer) {
    auto* self = static_cast<Bulk*>(transfer->user_data);
    self->completed = 1;
    self->submitted = false;
  }
  int submit(libusb_device_handle* device, int endpoint, unsigned char* data, int length) {
    libusb_fill_bulk_transfer(transfer, device, static_cast<unsigned char>(endpoint), data, length, &Bulk::onDone,
                              this, kTransferTimeoutMs);
    completed = 0;
    const int result = libusb_submit_transfer(transfer);
    submitted = result == 0;
    return result;
  }
};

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
      throw PortError(withUsbCableAdvice(text::kUsbCableNotFound.arg(serial_.isEmpty() ? kName : kName + u' ' + serial_)));
    }
    // Another chip under the same product number has other pins (and
    // libftdi drives it as that chip): refused before a pin moves.
    if (ctx_->type != TYPE_R && ctx_->type != TYPE_232H) {
      const QString chip = chipName(ctx_->type);
      close();
      throw PortError(text::kUsbCableOtherChip.arg(kName, chip));
    }
    // A halt an earlier run left on the data endpoints goes first.
    libusb_clear_halt(ctx_->usb_dev, static_cast<unsigned char>(ctx_->in_ep));
    libusb_clear_halt(ctx_->usb_dev, static_cast<unsigned char>(ctx_->out_ep));
    check(ftdi_usb_reset(ctx_));
    check(ftdi_set_latency_timer(ctx_, 1));
    check(ftdi_set_bitmode(ctx_, outputMask, BITMODE_SYNCBB));
    check(ftdi_set_baudrate(ctx_, kBaudRate));
    check(ftdi_tcioflush(ctx_));
    std::array<std::uint8_t, 1> low{0}, in{0};
    if (exchange(low, in) != 1) throw PortError(text::kUsbShortRead.arg(kName).arg(0).arg(1));
  }

  void close() noexcept override {
    if (!ctx_) return;
    ftdi_set_bitmode(ctx_, 0, BITMODE_RESET);  // the pins go back to inputs
    ftdi_usb_close(ctx_);
    ftdi_free(ctx_);
    ctx_ = nullptr;
  }

  // The write and the reads run side by side: a read request is waiting
  // before the write starts, so that the adapter's small receive buffer is
  // emptied while the write streams in. libusb's transfers are used directly
  // rather than libftdi's, which send a failed chunk again without end and
  // drop the status bytes unread.
  std::size_t exchange(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) override {
    if (!ctx_) throw PortError(text::kUsbCableGone.arg(kName));
    std::vector<unsigned char> sent(out.begin(), out.end());
    std::vector<unsigned char> chunk(kReadChunk);
    const std::size_t packet = ctx_->max_packet_size > 2 ? ctx_->max_packet_size : 64;
    Bulk writing, reading;
    std::size_t got = 0;
    int emptyReads = 0;
    QString failure;
    bool gone = false;
    auto fail = [&](int libusbError) {
      if (!failure.isEmpty() || gone) return;
      if (libusbError == LIBUSB_ERROR_NO_DEVICE) gone = true;
      else failure = describe(libusbError);
    };

    // libftdi names its endpoints from the chip's side: out_ep is the bulk IN
    // endpoint the host reads, in_ep the bulk OUT endpoint it writes.
    if (!in.empty()) fail(reading.submit(ctx_->usb_dev, ctx_->out_ep, chunk.data(), kReadChunk));
    if (!sent.empty() && failure.isEmpty() && !gone)
      fail(writing.submit(ctx_->usb_dev, ctx_->in_ep, sent.data(), static_cast<int>(sent.size())));
    bool written = sent.empty() || !writing.submitted;
    bool readPending = reading.submitted;
    while (failure.isEmpty() && !gone && (!written || readPending)) {
      timeval wait{0, 100'000};
      const int events = libusb_handle_events_timeout_completed(ctx_->usb_ctx, &wait, nullptr);
      if (events < 0 && events != LIBUSB_ERROR_INTERRUPTED) fail(events);
      if (!written && writing.completed) {
        written = true;
        fail(statusError(writing.transfer->status));
        if (failure.isEmpty() && !gone && writing.transfer->actual_length != static_cast<int>(sent.size()))
          failure = describe(LIBUSB_ERROR_IO);
      }
      if (readPending && reading.completed) {
        readPending = false;
        fail(statusError(reading.transfer->status));
        if (!failure.isEmpty() || gone) break;
        const std::size_t length = static_cast<std::size_t>(reading.transfer->actual_length);
        std::size_t payload = 0;
        for (std::size_t at = 0; at < length; at += packet) {
          const std::size_t end = std::min(length, at + packet);
          if (end - at < 2) break;
          if ((chunk[at + 1] & kLineStatusLost) != 0) {
            failure = QStringLiteral("адаптер потерял принятые данные (переполнение буфера)");
            break;
          }
          for (std::size_t i = at + 2; i < end && got < in.size(); ++i) in[got++] = chunk[i];
          payload += end - at - 2;
        }
        if (!failure.isEmpty()) break;
        // Waiting for data that never comes: after the write, the adapter's
        // empty answers say that nothing more is on its way.
        if (payload == 0 && written) ++emptyReads;
        else if (payload > 0) emptyReads = 0;
        if (got < in.size() && emptyReads < kEmptyReadsAtMost) {
          fail(reading.submit(ctx_->usb_dev, ctx_->out_ep, chunk.data(), kReadChunk));
          readPending = reading.submitted;
        }
      }
    }
    // What is still under way is cancelled and collected before its buffer goes.
    for (Bulk* bulk : {&writing, &reading}) {
      if (!bulk->submitted) continue;
      libusb_cancel_transfer(bulk->transfer);
      for (int turns = 0; bulk->submitted && turns < 1000; ++turns) {
        timeval wait{0, 10'000};
        if (libusb_handle_events_timeout_completed(ctx_->usb_ctx, &wait, &bulk->completed) < 0) break;
      }
    }
    if (gone) throw PortError(text::kUsbCableGone.arg(kName));
    if (!failure.isEmpty()) {
      if (!present()) throw PortError(text::kUsbCableGone.arg(kName));
      throw PortError(text::kUsbTransferFailed.arg(kName, failure));
    }
    return got;
  }

 private:
  static int statusError(libusb_transfer_status status) {
    switch (status) {
      case LIBUSB_TRANSFER_COMPLETED: return 0;
      case LIBUSB_TRANSFER_NO_DEVICE: return LIBUSB_ERROR_NO_DEVICE;
      case LIBUSB_TRANSFER_STALL: return LIBUSB_ERROR_PIPE;
      case LIBUSB_TRANSFER_TIMED_OUT: return LIBUSB_ERROR_TIMEOUT;
      case LIBUSB_TRANSFER_OVERFLOW: return LIBUSB_ERROR_OVERFLOW;
      case LIBUSB_TRANSFER_CANCELLED:
      case LIBUSB_TRANSFER_ERROR: return LIBUSB_ERROR_IO;
    }
    return LIBUSB_ERROR_IO;
  }

  static QString describe(int libusbError) {
    if (libusbError >= 0) return {};
    QString what;
    switch (libusbError) {
      case LIBUSB_ERROR_PIPE: what = QStringLiteral("канал остановлен"); break;
      case LIBUSB_ERROR_TIMEOUT: what = QStringLiteral("нет ответа"); break;
      case LIBUSB_ERROR_OVERFLOW: what = QStringLiteral("лишние данные"); break;
      default: what = QStringLiteral("ошибка передачи"); break;
    }
    return QStringLiteral("%1 (%2)").arg(what, QString::fromLatin1(libusb_error_name(libusbError)));
  }

  // Whether the adapter still answers on its control pipe.
  bool present() {
    unsigned char status[2] = {};
    return libusb_control_transfer(ctx_->usb_dev, LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_GET_STATUS, 0, 0, status,
                                   sizeof status, 1000) != LIBUSB_ERROR_NO_DEVICE;
  }

  void check(int result) {
    if (result >= 0) return;
    const QString reason = QString::fromLocal8Bit(ftdi_get_error_string(ctx_));
    if (result == -666 || !present()) throw PortError(text::kUsbCableGone.arg(kName));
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
      // Named by its chip, told apart by the product number, and its serial.
      const QString chip = product == 0x6014 ? QStringLiteral("FT232H") : QStringLiteral("FT232R");
      found.push_back({choice, QStringLiteral("%1 %2").arg(chip, choice.serial).trimmed()});
    }
    ftdi_list_free(&list);
  }
  ftdi_free(ctx);
  return found;
}

}  // namespace quellor::isp
