#pragma once
// A umockdev test bed for tests of the code that talks to device nodes and
// sysfs: the program under test opens /dev/... and reads /sys/... as on a
// real machine, and a DeviceHandler of the test answers its ioctl, read and
// write calls. Tests that use it run with umockdev's preload library, which
// redirects the paths: suite_add_emulation_test in cmake/EmulationTests.cmake
// links a main() that sees to it.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>

using UMockdevTestbed = struct _UMockdevTestbed;
using UMockdevIoctlBase = struct _UMockdevIoctlBase;
using UMockdevIoctlClient = struct _UMockdevIoctlClient;
using UMockdevIoctlData = struct _UMockdevIoctlData;

namespace suite::testbed {

// True when the umockdev preload library is active in this process.
bool preloadActive();

// A block of the caller's memory resolved by one call and kept past its
// completion, for a later call to hand back: a submitted USB request block
// that a reap returns. Holds a reference of its own; copies share the block.
class KeptMemory {
 public:
  KeptMemory() = default;
  ~KeptMemory();
  KeptMemory(const KeptMemory& other);
  KeptMemory& operator=(const KeptMemory& other);
  KeptMemory(KeptMemory&& other) noexcept;
  KeptMemory& operator=(KeptMemory&& other) noexcept;

  explicit operator bool() const { return data_ != nullptr; }
  // The local copy of the block; what is changed here reaches the caller's
  // memory when a later call that points at it (DeviceCall::pointAt) completes.
  std::span<std::uint8_t> bytes() const;
  // The caller's address of the block.
  std::uintptr_t address() const;

 private:
  friend class DeviceCall;
  explicit KeptMemory(UMockdevIoctlData* data);  // takes a new reference
  UMockdevIoctlData* data_ = nullptr;
};

// One call of the program under test on an emulated device node: an ioctl,
// or a read or a write. The handler looks at it, changes the caller's memory
// through memory() and ends it with complete(); until then the caller waits.
class DeviceCall {
 public:
  explicit DeviceCall(UMockdevIoctlClient* client) : client_(client) {}

  // The ioctl request number (0 for a read or a write).
  unsigned long request() const;
  // The ioctl argument as the caller passed it, for requests that take a
  // number rather than a pointer.
  std::uintptr_t value() const;
  // The caller's memory at the ioctl argument, `size` bytes, copied here;
  // what the handler writes into it is copied back on complete(). Empty when
  // the caller's pointer cannot be read.
  std::span<std::uint8_t> memory(std::size_t size);
  // A pointer inside that memory (at `offset`), resolved to `size` bytes of
  // the caller's memory in turn: for argument structures that point to a
  // buffer (usbdevfs transfers).
  std::span<std::uint8_t> pointee(std::size_t offset, std::size_t size);
  // For read and write: the caller's buffer, its length the requested count.
  std::span<std::uint8_t> buffer();

  // The memory() block (and the pointees resolved in it), kept alive past
  // complete() for a later call of the same client.
  KeptMemory keep();
  // Makes the pointer at `offset` of memory() point at `kept`: on complete()
  // the caller finds there the kept block's own address, and the block with
  // its pointees (changed since) is written back to the caller's memory.
  // The pointer must not have been resolved by this call.
  bool pointAt(std::size_t offset, const KeptMemory& kept);

  // Returns `result` to the caller, with errno set to `error` when non-zero.
  void complete(long result, int error = 0);
  bool completed() const { return completed_; }

  UMockdevIoctlClient* client() const { return client_; }

 private:
  UMockdevIoctlClient* client_;
  UMockdevIoctlData* resolved_ = nullptr;
  bool completed_ = false;
};

// The emulated device behind a device node. Its calls arrive on umockdev's
// worker thread, one at a time per device; a handler that shares state with
// the test's thread guards it itself.
class DeviceHandler {
 public:
  DeviceHandler();
  virtual ~DeviceHandler();
  DeviceHandler(const DeviceHandler&) = delete;
  DeviceHandler& operator=(const DeviceHandler&) = delete;

  UMockdevIoctlBase* base() const { return base_; }

  // From now on every call fails with ENODEV, as on a device that was
  // unplugged while the program held it open.
  void vanish() { gone_ = true; }
  bool vanished() const { return gone_; }

 protected:
  // Each must complete the call. The defaults refuse: ENOTTY for an ioctl,
  // EIO for a read or a write.
  virtual void ioctl(DeviceCall& call);
  virtual void read(DeviceCall& call);
  virtual void write(DeviceCall& call);
  virtual void opened() {}
  virtual void closed() {}
  // Once vanished, an ioctl comes here first: a device whose kernel interface
  // still answers some calls after an unplug (usbdevfs hands back the
  // transfers that were in flight) completes them and returns true.
  virtual bool answersAfterVanishing(DeviceCall&) { return false; }

 private:
  void serve(UMockdevIoctlClient* client, void (DeviceHandler::*answer)(DeviceCall&));
  static int onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  static int onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  static int onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
  static void onConnected(UMockdevIoctlBase*, UMockdevIoctlClient*, void* self);
  static void onVanished(UMockdevIoctlBase*, UMockdevIoctlClient*, void* self);

  UMockdevIoctlBase* base_;
  std::atomic<bool> gone_{false};
};

class Testbed {
 public:
  Testbed();
  ~Testbed();
  Testbed(const Testbed&) = delete;
  Testbed& operator=(const Testbed&) = delete;

  // Adds devices from umockdev's record format: "P: /devices/...", then
  // "E: KEY=value" properties, "A: name=value" and "H: name=HEX" attributes,
  // "N: node" for a /dev node (a pty for SUBSYSTEM=tty), "L: name=target"
  // links; devices separated by a blank line. Parents come before children.
  void add(const QByteArray& description);
  // Removes a device from sysfs.
  void remove(const QString& sysPath);
  // An unplug: the handler behind `devNode` fails every further call with
  // ENODEV, the node disappears from /dev and the device from sysfs.
  void unplug(const QString& sysPath, const QString& devNode, DeviceHandler& handler);
  // Sends the program under test an "add", "remove" or "change" uevent.
  void uevent(const QString& sysPath, const char* action);

  // Puts `handler` behind the device node `devNode` ("/dev/parport0"); the
  // handler must outlive the attachment.
  void attach(const QString& devNode, DeviceHandler& handler);
  void detach(const QString& devNode);

  // The master side of the pty behind a tty node: what the program writes to
  // the node is read here, and what is written here it reads.
  int ptyMaster(const QString& devNode);

  QString rootDir() const;
  UMockdevTestbed* raw() const { return bed_; }

 private:
  UMockdevTestbed* bed_;
};

}  // namespace suite::testbed
