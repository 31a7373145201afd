#pragma once
// A USBasp on the umockdev test bed, as libusb-1.0 sees it: a low-speed
// device 16c0:05dc with no endpoints but the control pipe, whose vendor
// requests (usbasp namespace in UsbaspLink.h) reach the firmware model of
// the simulated programmer (SimulatedUsbasp) with a chip on its ISP lines.
// Faults are those of the USB side: a cable pulled out, a request that
// fails on the bus or stalls, an answer cut short.
#include "SimulatedUsbasp.h"
#include "UsbDevice.h"

#include <cstdint>
#include <vector>

namespace quellor::isp::emulation {

// One fault, due at the `occurrence`-th (from 0) vendor request `request`
// since the fault was set.
struct UsbaspFault {
  enum class Kind {
    None,
    Unplug,    // pulled out when the request comes
    BusError,  // the request ends with a bus error
    Stall,     // the request stalls
    CutShort,  // the request answers, or takes, half its bytes
  };
  Kind kind = Kind::None;
  std::uint8_t request = 0;
  int occurrence = 0;
};

class EmulatedUsbasp final : public suite::testbed::UsbDevice {
 public:
  EmulatedUsbasp(Clock& clock, SimulatedTarget target, unsigned address = 2);

  void setFault(const UsbaspFault& fault);
  // Pulled out of this bed when the unplug fault comes.
  void setBed(suite::testbed::Testbed* bed) { bed_ = bed; }

  ChipSimulator* chip();
  // The vendor requests so far, in order.
  std::vector<std::uint8_t> requests() const;

 protected:
  int vendorIn(const suite::testbed::UsbSetup& setup, std::span<std::uint8_t> data) override;
  int vendorOut(const suite::testbed::UsbSetup& setup, std::span<const std::uint8_t> data) override;

 private:
  // The fault due for this request: 0, or the negative errno it ends with;
  // `cutShort` tells whether its data is to be cut to half.
  int beginRequest(const suite::testbed::UsbSetup& setup, bool& cutShort);

  SimulatedUsbasp firmware_;
  suite::testbed::Testbed* bed_ = nullptr;
  UsbaspFault fault_;
  int seen_ = 0;  // requests of the fault's kind since it was set
  std::vector<std::uint8_t> requests_;
};

}  // namespace quellor::isp::emulation
