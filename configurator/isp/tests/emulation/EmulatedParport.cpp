/*
 * Answers each ppdev ioctl that reaches the emulated node by looking its code up in a fixed table
 * and calling the matching member, which returns 0 or an errno that ioctl turns into the call's
 * result. Before that member runs, ioctl counts the request and applies the faults the test set
 * up: a request that makes the port vanish, a per-request errno, and the claim check for register
 * accesses. Register bytes go to and come from the VirtualPort, so the cable and any plugged chip
 * see every line change. One mutex guards all state and is taken by ioctl and by every test-side
 * setter and query.
 */
#include "EmulatedParport.h"

#include <sys/ioctl.h>

#include <linux/ppdev.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace quellor::isp::test {

using suite::testbed::DeviceCall;

// One row of the dispatch table: the ioctl code, whether it needs the claim, and the member that
// answers it.
struct EmulatedParport::Request {
  unsigned long code;
  bool needsClaim;  // a register access: refused before PPCLAIM
  int (EmulatedParport::*answer)(DeviceCall&);
};

const EmulatedParport::Request* EmulatedParport::find(unsigned long request) {
  // Built once and searched linearly; a code not listed gives nullptr, which ioctl answers with
  // ENOTTY.
  static const Request kRequests[] = {
      {PPEXCL, false, &EmulatedParport::exclusiveAccess},
      {PPCLAIM, false, &EmulatedParport::claim},
      {PPRELEASE, true, &EmulatedParport::release},
      {PPDATADIR, true, &EmulatedParport::setDirection},
      {PPRDATA, true, &EmulatedParport::readData},
      {PPWDATA, true, &EmulatedParport::writeData},
      {PPRSTATUS, true, &EmulatedParport::readStatus},
      {PPRCONTROL, true, &EmulatedParport::readControl},
      {PPWCONTROL, true, &EmulatedParport::writeControl},
      {PPGETMODES, false, &EmulatedParport::getModes},
  };
  for (const Request& r : kRequests)
    if (r.code == request) return &r;
  return nullptr;
}

namespace {

// The byte argument of a register request.
std::uint8_t* byteOf(DeviceCall& call) {
  // An empty span means the caller's byte cannot be reached; each register member answers that
  // nullptr with EFAULT.
  const auto memory = call.memory(1);
  return memory.empty() ? nullptr : memory.data();
}

}  // namespace

// The order decides which error wins: known requests are counted even when they fail, vanishOn
// beats a failRequest for the same code, and both beat the claim check, so a set fault shows even
// before PPCLAIM.
void EmulatedParport::ioctl(DeviceCall& call) {
  const std::lock_guard lock(mutex_);
  const Request* request = find(call.request());
  if (request == nullptr) {
    ++unknown_;
    return call.complete(-1, ENOTTY);
  }
  ++counts_[request->code];
  if (request->code == vanishOn_) {
    vanish();
    return call.complete(-1, ENODEV);
  }
  if (const auto failing = failing_.find(request->code); failing != failing_.end())
    return call.complete(-1, failing->second);
  if (request->needsClaim && !claimed_) return call.complete(-1, EINVAL);
  // A zero from the member completes the call with 0; any errno completes it with -1 and that
  // errno.
  const int error = (this->*request->answer)(call);
  call.complete(error == 0 ? 0 : -1, error);
}

int EmulatedParport::exclusiveAccess(DeviceCall&) {
  if (claimed_) return EINVAL;  // must come before the claim
  exclusive_ = true;
  return 0;
}

int EmulatedParport::claim(DeviceCall&) {
  if (claimed_) return EINVAL;
  claimed_ = true;
  return 0;
}

int EmulatedParport::release(DeviceCall&) {
  // Release also drops exclusivity, so a later claim is exclusive only after a new PPEXCL.
  claimed_ = false;
  exclusive_ = false;
  return 0;
}

int EmulatedParport::setDirection(DeviceCall& call) {
  const auto memory = call.memory(sizeof(int));
  if (memory.size() < sizeof(int)) return EFAULT;
  int value = 0;
  std::memcpy(&value, memory.data(), sizeof value);
  // Any nonzero value is stored as 1; until the first PPDATADIR the direction reads -1.
  direction_ = value != 0 ? 1 : 0;
  return 0;
}

int EmulatedParport::readData(DeviceCall& call) {
  std::uint8_t* byte = byteOf(call);
  if (byte == nullptr) return EFAULT;
  *byte = port_.readData();
  return 0;
}

int EmulatedParport::writeData(DeviceCall& call) {
  std::uint8_t* byte = byteOf(call);
  if (byte == nullptr) return EFAULT;
  // A writesLeft_ of -1 means no limit and is never counted down; vanishAfterDataWrites(2) lets
  // two writes through and fails the third, telling the chip its lines were released at that
  // moment.
  if (writesLeft_ == 0) {
    vanish();  // this call and every later one: ENODEV
    if (chip_) chip_->linesReleased(clock_.nowNanoseconds());
    return ENODEV;
  }
  if (writesLeft_ > 0) --writesLeft_;
  port_.writeData(*byte);
  return 0;
}

int EmulatedParport::readStatus(DeviceCall& call) {
  std::uint8_t* byte = byteOf(call);
  if (byte == nullptr) return EFAULT;
  *byte = static_cast<std::uint8_t>((port_.readStatus() | statusSet_) & ~statusClear_);
  return 0;
}

int EmulatedParport::readControl(DeviceCall& call) {
  std::uint8_t* byte = byteOf(call);
  if (byte == nullptr) return EFAULT;
  *byte = port_.readControl();
  return 0;
}

int EmulatedParport::writeControl(DeviceCall& call) {
  std::uint8_t* byte = byteOf(call);
  if (byte == nullptr) return EFAULT;
  port_.writeControl(*byte);
  return 0;
}

int EmulatedParport::getModes(DeviceCall& call) {
  const auto memory = call.memory(sizeof(unsigned int));
  if (memory.size() < sizeof(unsigned int)) return EFAULT;
  std::memcpy(memory.data(), &modes_, sizeof modes_);
  return 0;
}

void EmulatedParport::plugChip(std::optional<ChipKind> kind) {
  const std::lock_guard lock(mutex_);
  // Detaching first keeps the port from holding the old chip while the reset destroys it; an empty
  // kind leaves no chip attached.
  port_.attachChip(nullptr);
  chip_ = kind ? std::make_unique<ChipSimulator>(*kind) : nullptr;
  port_.attachChip(chip_.get());
}

void EmulatedParport::failRequest(unsigned long request, int error) {
  const std::lock_guard lock(mutex_);
  // A later call for the same request replaces its error.
  failing_[request] = error;
}

void EmulatedParport::vanishAfterDataWrites(int writes) {
  const std::lock_guard lock(mutex_);
  writesLeft_ = writes;
}

void EmulatedParport::vanishOn(unsigned long request) {
  const std::lock_guard lock(mutex_);
  vanishOn_ = request;
}

void EmulatedParport::forceStatus(std::uint8_t set, std::uint8_t clear) {
  const std::lock_guard lock(mutex_);
  statusSet_ = set;
  statusClear_ = clear;
}

void EmulatedParport::setModes(unsigned int modes) {
  const std::lock_guard lock(mutex_);
  modes_ = modes;
}

// A request never seen counts 0; unknown codes go to unknownRequests instead.
int EmulatedParport::count(unsigned long request) const {
  const std::lock_guard lock(mutex_);
  const auto it = counts_.find(request);
  return it == counts_.end() ? 0 : it->second;
}

int EmulatedParport::unknownRequests() const {
  const std::lock_guard lock(mutex_);
  return unknown_;
}

bool EmulatedParport::claimed() const {
  const std::lock_guard lock(mutex_);
  return claimed_;
}

bool EmulatedParport::exclusive() const {
  const std::lock_guard lock(mutex_);
  return exclusive_;
}

int EmulatedParport::dataDirection() const {
  const std::lock_guard lock(mutex_);
  return direction_;
}

}  // namespace quellor::isp::test
