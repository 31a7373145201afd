/*
 * Wraps umockdev's GObject API for emulation tests. A Testbed holds the mock sysfs and /dev tree,
 * and attach() puts a DeviceHandler's ioctl base behind a node. Each call that the program under
 * test makes on that node reaches one of the static onXxx trampolines on umockdev's thread.
 * serve() then wraps the call in a DeviceCall, sends it to the virtual handler and makes sure it
 * is completed. DeviceCall owns the argument block it resolves until complete() and hands it to
 * KeptMemory, which holds its own reference, when a later call must return it.
 */
#include "Testbed.h"

#include <umockdev.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace suite::testbed {
namespace {

// The GError is freed before throwing, so callers only see the combined text, such as "testbed
// add: <message>".
[[noreturn]] void failWith(const char* what, GError* error) {
  std::string text = std::string(what) + ": " + (error != nullptr ? error->message : "unknown error");
  if (error != nullptr) g_error_free(error);
  throw std::runtime_error(text);
}

}  // namespace

bool preloadActive() { return umockdev_in_mock_environment(); }

// ---- KeptMemory ----

KeptMemory::KeptMemory(UMockdevIoctlData* data) : data_(data) {
  if (data_ != nullptr) g_object_ref(data_);
}

KeptMemory::~KeptMemory() {
  if (data_ != nullptr) g_object_unref(data_);
}

KeptMemory::KeptMemory(const KeptMemory& other) : KeptMemory(other.data_) {}

KeptMemory& KeptMemory::operator=(const KeptMemory& other) {
  if (this != &other) {
    // The new block is referenced before the old one is released. Done the other way round, two
    // objects sharing one block with a single remaining reference would free it before taking it
    // again.
    if (other.data_ != nullptr) g_object_ref(other.data_);
    if (data_ != nullptr) g_object_unref(data_);
    data_ = other.data_;
  }
  return *this;
}

KeptMemory::KeptMemory(KeptMemory&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }

KeptMemory& KeptMemory::operator=(KeptMemory&& other) noexcept {
  if (this != &other) {
    if (data_ != nullptr) g_object_unref(data_);
    data_ = other.data_;
    other.data_ = nullptr;
  }
  return *this;
}

// The span points into the block itself and stays valid only while some KeptMemory still refers to
// it.
std::span<std::uint8_t> KeptMemory::bytes() const {
  if (data_ == nullptr) return {};
  return {data_->data, static_cast<std::size_t>(data_->data_len)};
}

std::uintptr_t KeptMemory::address() const { return data_ != nullptr ? data_->client_addr : 0; }

// ---- DeviceCall ----

unsigned long DeviceCall::request() const { return umockdev_ioctl_client_get_request(client_); }

std::uintptr_t DeviceCall::value() const {
  UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client_);
  std::uintptr_t v = 0;
  // The first sizeof(std::uintptr_t) bytes of the argument are read as the number. A shorter or
  // missing argument yields 0.
  if (arg != nullptr && arg->data != nullptr && arg->data_len >= static_cast<gint>(sizeof v))
    std::memcpy(&v, arg->data, sizeof v);
  return v;
}

std::span<std::uint8_t> DeviceCall::memory(std::size_t size) {
  // The block is resolved once per call, so only the first call's size counts and later calls
  // return the same block whatever size they pass.
  if (resolved_ == nullptr) {
    GError* error = nullptr;
    resolved_ = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client_), 0, size, &error);
    if (resolved_ == nullptr) {
      if (error != nullptr) g_error_free(error);
      return {};
    }
  }
  return {resolved_->data, static_cast<std::size_t>(resolved_->data_len)};
}

std::span<std::uint8_t> DeviceCall::pointee(std::size_t offset, std::size_t size) {
  // The pointer lives inside the memory() block, so that must be resolved first; otherwise, or for
  // size 0, the result is empty.
  if (resolved_ == nullptr || size == 0) return {};
  GError* error = nullptr;
  UMockdevIoctlData* child = umockdev_ioctl_data_resolve(resolved_, offset, size, &error);
  if (child == nullptr) {
    if (error != nullptr) g_error_free(error);
    return {};
  }
  // The parent keeps its own reference to the child until the call ends.
  std::span<std::uint8_t> bytes{child->data, static_cast<std::size_t>(child->data_len)};
  // The returned span stays valid until complete() releases the parent block.
  g_object_unref(child);
  return bytes;
}

std::span<std::uint8_t> DeviceCall::buffer() {
  UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client_);
  if (arg == nullptr || arg->data == nullptr) return {};
  return {arg->data, static_cast<std::size_t>(arg->data_len)};
}

// With memory() not called, this gives an empty KeptMemory.
KeptMemory DeviceCall::keep() { return KeptMemory(resolved_); }

bool DeviceCall::pointAt(std::size_t offset, const KeptMemory& kept) {
  // Fails when memory() was not resolved by this call or kept holds no block.
  if (resolved_ == nullptr || !kept) return false;
  // The argument block takes its own reference to the kept one and writes it
  // (then itself) back on completion.
  return umockdev_ioctl_data_set_ptr(resolved_, offset, kept.data_) != FALSE;
}

void DeviceCall::complete(long result, int error) {
  // A second complete() is ignored, so serve() can safely complete a call that the handler already
  // ended.
  if (completed_) return;
  completed_ = true;
  umockdev_ioctl_client_complete(client_, result, error);
  // Spans from memory() and pointee() are invalid after this unless the block was taken with
  // keep().
  if (resolved_ != nullptr) {
    g_object_unref(resolved_);
    resolved_ = nullptr;
  }
}

// ---- DeviceHandler ----

DeviceHandler::DeviceHandler() : base_(umockdev_ioctl_base_new()) {
  // Each signal carries this handler as user data, which the static trampolines cast back.
  g_signal_connect(base_, "handle-ioctl", G_CALLBACK(&DeviceHandler::onIoctl), this);
  g_signal_connect(base_, "handle-read", G_CALLBACK(&DeviceHandler::onRead), this);
  g_signal_connect(base_, "handle-write", G_CALLBACK(&DeviceHandler::onWrite), this);
  g_signal_connect(base_, "client-connected", G_CALLBACK(&DeviceHandler::onConnected), this);
  g_signal_connect(base_, "client-vanished", G_CALLBACK(&DeviceHandler::onVanished), this);
}

DeviceHandler::~DeviceHandler() {
  // The handlers are disconnected before the reference is dropped, so if anything else still holds
  // the base, its signals no longer reach this destroyed object.
  g_signal_handlers_disconnect_by_data(base_, this);
  g_object_unref(base_);
}

void DeviceHandler::ioctl(DeviceCall& call) { call.complete(-1, ENOTTY); }
void DeviceHandler::read(DeviceCall& call) { call.complete(-1, EIO); }
void DeviceHandler::write(DeviceCall& call) { call.complete(-1, EIO); }

// One call on the node: a vanished device fails it with ENODEV (an ioctl
// may still be answered, as usbdevfs reaps after a disconnect); a handler
// that leaves it open has it fail with EIO.
void DeviceHandler::serve(UMockdevIoctlClient* client, void (DeviceHandler::*answer)(DeviceCall&)) {
  // The call lives only for this dispatch; serve() completes any call the handler left open with
  // EIO.
  DeviceCall call(client);
  if (gone_) {
    // Only ioctls are offered to answersAfterVanishing(). It must both return true and complete
    // the call; returning true without completing still gives ENODEV.
    const bool answered = answer == &DeviceHandler::ioctl && answersAfterVanishing(call) && call.completed();
    if (!answered) call.complete(-1, ENODEV);
    return;
  }
  (this->*answer)(call);
  if (!call.completed()) call.complete(-1, EIO);
}

int DeviceHandler::onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  static_cast<DeviceHandler*>(self)->serve(client, &DeviceHandler::ioctl);
  // TRUE marks the call as handled, since serve() always completes it.
  return TRUE;
}

int DeviceHandler::onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  static_cast<DeviceHandler*>(self)->serve(client, &DeviceHandler::read);
  return TRUE;
}

int DeviceHandler::onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
  static_cast<DeviceHandler*>(self)->serve(client, &DeviceHandler::write);
  return TRUE;
}

void DeviceHandler::onConnected(UMockdevIoctlBase*, UMockdevIoctlClient*, void* self) {
  static_cast<DeviceHandler*>(self)->opened();
}

void DeviceHandler::onVanished(UMockdevIoctlBase*, UMockdevIoctlClient*, void* self) {
  static_cast<DeviceHandler*>(self)->closed();
}

// ---- Testbed ----

Testbed::Testbed() : bed_(umockdev_testbed_new()) {
  // Without the preload library, the program under test would open the real /dev and /sys rather
  // than the bed.
  if (!umockdev_in_mock_environment())
    throw std::runtime_error("umockdev's preload library is not active: start the test with LD_PRELOAD=libumockdev-preload.so.0");
}

Testbed::~Testbed() { g_object_unref(bed_); }

void Testbed::add(const QByteArray& description) {
  GError* error = nullptr;
  if (!umockdev_testbed_add_from_string(bed_, description.constData(), &error)) failWith("testbed add", error);
}

void Testbed::remove(const QString& sysPath) {
  umockdev_testbed_remove_device(bed_, sysPath.toLocal8Bit().constData());
}

// vanish() runs first, so calls still arriving on the node get ENODEV while it is detached. The
// node file is then deleted under the bed's root, for example root + "/dev/ttyUSB0", before the
// sysfs entry goes.
void Testbed::unplug(const QString& sysPath, const QString& devNode, DeviceHandler& handler) {
  handler.vanish();
  detach(devNode);
  // A node file that is already gone is not an error for std::filesystem::remove.
  std::filesystem::remove(std::filesystem::path(rootDir().toStdString() + devNode.toStdString()));
  remove(sysPath);
}

void Testbed::uevent(const QString& sysPath, const char* action) {
  umockdev_testbed_uevent(bed_, sysPath.toLocal8Bit().constData(), action);
}

void Testbed::attach(const QString& devNode, DeviceHandler& handler) {
  GError* error = nullptr;
  if (!umockdev_testbed_attach_ioctl(bed_, devNode.toLocal8Bit().constData(), handler.base(), &error))
    failWith("testbed attach", error);
}

void Testbed::detach(const QString& devNode) {
  GError* error = nullptr;
  if (!umockdev_testbed_detach_ioctl(bed_, devNode.toLocal8Bit().constData(), &error))
    failWith("testbed detach", error);
}

int Testbed::ptyMaster(const QString& devNode) {
  return umockdev_testbed_get_dev_fd(bed_, devNode.toLocal8Bit().constData());
}

QString Testbed::rootDir() const {
  gchar* root = umockdev_testbed_get_root_dir(bed_);
  const QString text = QString::fromLocal8Bit(root);
  // umockdev returns a newly allocated string, which is freed once it has been copied into the
  // QString.
  g_free(root);
  return text;
}

}  // namespace suite::testbed
