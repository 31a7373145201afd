/*
 * Emulates a USBasp on the test bed: each vendor control request first passes through
 * beginRequest, which logs its code and decides whether the armed fault fires, then reaches the
 * SimulatedUsbasp firmware model. setFault arms one fault and restarts its count, while chip() and
 * requests() read state under the mutex. A PortError from the firmware turns into a stall
 * (-EPIPE). A cut-short transfer returns, or passes on, half of its bytes.
 */
#include "EmulatedUsbasp.h"

#include "PortError.h"

#include <utility>

namespace quellor::isp::emulation {
namespace {

using suite::testbed::UsbIdentity;
using suite::testbed::UsbSetup;

// The identity the bus lists: the USBasp vendor and product ids, a low-speed device at the given
// bus address.
UsbIdentity usbaspIdentity(unsigned address) {
  UsbIdentity id;
  id.vendor = usbasp::kVendorId;
  id.product = usbasp::kProductId;
  id.release = 0x0104;
  id.usbVersion = 0x0110;
  id.manufacturer = QStringLiteral("www.fischl.de");
  id.productName = QStringLiteral("USBasp");
  id.interfaceClass = 0x00;
  id.speedMbps = 1;  // low speed
  id.address = address;
  id.maxPowerMa = 50;
  return id;
}

}  // namespace

EmulatedUsbasp::EmulatedUsbasp(Clock& clock, SimulatedTarget target, unsigned address)
    // The firmware answers at once: no timing is claimed from emulation.
    : UsbDevice(usbaspIdentity(address)), firmware_(clock, std::move(target), UsbSimulation{.latencyUs = 0, .faults = {}}) {
  // Opened here so that requests work as soon as the device is plugged in; the Unplug fault closes
  // it again.
  firmware_.open();
}

void EmulatedUsbasp::setFault(const UsbaspFault& fault) {
  std::lock_guard lock(mutex_);
  fault_ = fault;
  // The count restarts so that `occurrence` counts from this call: occurrence 3 fires on the
  // fourth matching request after it.
  seen_ = 0;
}

ChipSimulator* EmulatedUsbasp::chip() {
  std::lock_guard lock(mutex_);
  return firmware_.device().chip();
}

std::vector<std::uint8_t> EmulatedUsbasp::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int EmulatedUsbasp::beginRequest(const UsbSetup& setup, bool& cutShort) {
  requests_.push_back(setup.request);
  cutShort = false;
  // Only requests with the fault's request code are counted, so seen_ ignores every other vendor
  // request.
  if (fault_.kind == UsbaspFault::Kind::None || setup.request != fault_.request) return 0;
  // Post-increment: the first match compares 0. Once seen_ has passed `occurrence` it never equals
  // it again, so a fault fires once per setFault.
  if (seen_++ != fault_.occurrence) return 0;
  switch (fault_.kind) {
    case UsbaspFault::Kind::Unplug:
      // The programmer loses power: its lines let go of the chip.
      firmware_.close();
      // Without setBed the device stays listed on the bus and only the firmware is closed.
      if (bed_) unplugFrom(*bed_);
      return -ENODEV;
    case UsbaspFault::Kind::BusError: return -EPROTO;
    case UsbaspFault::Kind::Stall: return -EPIPE;
    // The request still goes through; the caller halves its data.
    case UsbaspFault::Kind::CutShort: cutShort = true; return 0;
    case UsbaspFault::Kind::None: break;
  }
  return 0;
}

int EmulatedUsbasp::vendorIn(const UsbSetup& setup, std::span<std::uint8_t> data) {
  bool cutShort = false;
  if (const int fault = beginRequest(setup, cutShort); fault != 0) return fault;
  try {
    const std::size_t done = firmware_.request(setup.request, setup.value, setup.index, data);
    // Half the bytes the firmware produced, rounded down: 8 answered bytes are reported as 4, and
    // 5 as 2.
    return static_cast<int>(cutShort ? done / 2 : done);
  } catch (const PortError&) {
    return -EPIPE;  // a request the firmware does not take: it stalls
  }
}

int EmulatedUsbasp::vendorOut(const UsbSetup& setup, std::span<const std::uint8_t> data) {
  bool cutShort = false;
  if (const int fault = beginRequest(setup, cutShort); fault != 0) return fault;
  // A block cut short reaches the firmware in part.
  const std::span<const std::uint8_t> taken = cutShort ? data.first(data.size() / 2) : data;
  try {
    // The result is the firmware's count of the bytes it took, so a cut-short block reports at
    // most half of its length.
    return static_cast<int>(firmware_.send(setup.request, setup.value, setup.index, taken));
  } catch (const PortError&) {
    return -EPIPE;
  }
}

}  // namespace quellor::isp::emulation
