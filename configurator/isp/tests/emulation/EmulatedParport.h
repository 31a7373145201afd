#pragma once
// A parallel port behind the device node /dev/parport0 of a umockdev test
// bed, answering the requests of the Linux ppdev driver as linux/ppdev.h
// describes them: PPEXCL and PPCLAIM take the port, PPRELEASE gives it back,
// PPDATADIR sets the data lines' direction, PPRDATA/PPWDATA,
// PPRSTATUS and PPRCONTROL/PPWCONTROL move one register byte, PPGETMODES
// tells the modes the port's hardware has. Register access before PPCLAIM is
// refused with EINVAL, as ppdev does; every other request gets ENOTTY. The
// claim is given back by PPRELEASE only (the kernel also releases on close,
// but the close reaches the handler later than the next open's calls, and the
// port kit releases before it closes: the tests check that it does).
//
// Behind the registers hangs what hangs on the simulator's port: the
// programming cable and a simulated chip, through the same VirtualPort (its
// registers, inversions and cable loop-back). Faults can be set up: a request
// that fails with an errno, the port vanishing after so many data writes, and
// a status register with bits stuck high or low.
#include "ChipSimulator.h"
#include "Clock.h"
#include "VirtualPort.h"

#include "Testbed.h"

#include <linux/parport.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace quellor::isp::test {

// A clock that two threads share: the programming run's (the test's thread)
// and the emulated port's (umockdev's worker thread, where the chip sees the
// time of each line change).
class SharedClock final : public Clock {
 public:
  explicit SharedClock(Clock& inner) : inner_(inner) {}
  std::int64_t ReadTimeStamp() override {
    const std::lock_guard lock(mutex_);
    return inner_.ReadTimeStamp();
  }
  double MeasureCpuMHz() override {
    const std::lock_guard lock(mutex_);
    return inner_.MeasureCpuMHz();
  }
  void DelayMicroseconds(std::uint32_t microseconds, double speed) override {
    const std::lock_guard lock(mutex_);
    inner_.DelayMicroseconds(microseconds, speed);
  }
  void Sleep(std::uint32_t milliseconds, const suite::EventPump& pump) override {
    const std::lock_guard lock(mutex_);
    inner_.Sleep(milliseconds, pump);
  }
  std::int64_t nowNanoseconds() override {
    const std::lock_guard lock(mutex_);
    return inner_.nowNanoseconds();
  }

 private:
  Clock& inner_;
  std::mutex mutex_;
};

class EmulatedParport final : public suite::testbed::DeviceHandler {
 public:
  explicit EmulatedParport(Clock& clock) : clock_(clock), port_(clock) {}

  // A fresh (erased) chip on the cable; nullptr: none.
  void plugChip(std::optional<ChipKind> kind);
  // Runs `look` on the chip (nullptr when none) with the port held still.
  template <class Look>
  auto inspectChip(Look look) {
    const std::lock_guard lock(mutex_);
    return look(chip_.get());
  }

  // --- Faults ------------------------------------------------------------------
  // Every call of `request` fails with `error`.
  void failRequest(unsigned long request, int error);
  // The data write after `writes` more succeeds no more: it and every later
  // call fail with ENODEV, as when the port's adapter is pulled out.
  void vanishAfterDataWrites(int writes);
  // The first call of `request` finds the port gone: it and every later call
  // fail with ENODEV.
  void vanishOn(unsigned long request);
  // PPRSTATUS answers the lines' status with the bits of `set` high and
  // those of `clear` low, whatever the lines are.
  void forceStatus(std::uint8_t set, std::uint8_t clear);
  // What PPGETMODES answers (PARPORT_MODE_* bits).
  void setModes(unsigned int modes);

  // --- What the program did --------------------------------------------------
  int count(unsigned long request) const;
  // Requests the table does not know (answered ENOTTY).
  int unknownRequests() const;
  bool claimed() const;
  bool exclusive() const;
  // The data lines' direction last set (0 forward, the cable driven).
  int dataDirection() const;

  static constexpr unsigned int kPcModes =
      PARPORT_MODE_PCSPP | PARPORT_MODE_TRISTATE | PARPORT_MODE_EPP | PARPORT_MODE_ECP | PARPORT_MODE_COMPAT;

 protected:
  void ioctl(suite::testbed::DeviceCall& call) override;

 private:
  struct Request;
  static const Request* find(unsigned long request);

  int exclusiveAccess(suite::testbed::DeviceCall& call);
  int claim(suite::testbed::DeviceCall& call);
  int release(suite::testbed::DeviceCall& call);
  int setDirection(suite::testbed::DeviceCall& call);
  int readData(suite::testbed::DeviceCall& call);
  int writeData(suite::testbed::DeviceCall& call);
  int readStatus(suite::testbed::DeviceCall& call);
  int readControl(suite::testbed::DeviceCall& call);
  int writeControl(suite::testbed::DeviceCall& call);
  int getModes(suite::testbed::DeviceCall& call);

  mutable std::mutex mutex_;
  Clock& clock_;
  VirtualPort port_;
  std::unique_ptr<ChipSimulator> chip_;
  bool claimed_ = false;
  bool exclusive_ = false;
  int direction_ = -1;
  unsigned int modes_ = kPcModes;
  std::map<unsigned long, int> failing_;
  int writesLeft_ = -1;
  unsigned long vanishOn_ = 0;
  std::uint8_t statusSet_ = 0;
  std::uint8_t statusClear_ = 0;
  std::map<unsigned long, int> counts_;
  int unknown_ = 0;
};

}  // namespace quellor::isp::test
