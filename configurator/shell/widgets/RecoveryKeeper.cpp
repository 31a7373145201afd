#include "RecoveryKeeper.h"

#include "Devices.h"

namespace quellor {

RecoveryKeeper::RecoveryKeeper(RecoveryStore& store, std::function<const TDevices*()> openDevice,
                               std::function<void(const QString&)> report, QObject* parent)
    : QObject(parent), store_(store), openDevice_(std::move(openDevice)), report_(std::move(report)) {
  timer_.setSingleShot(true);
  timer_.setInterval(kDelayMs);
  connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
}

// A clean end of the program leaves no copy behind.
RecoveryKeeper::~RecoveryKeeper() { store_.remove(); }

void RecoveryKeeper::documentEdited() {
  edited_ = openDevice_();
  if (edited_ && !timer_.isActive()) timer_.start();
}

void RecoveryKeeper::documentChanged() {
  const TDevices* device = openDevice_();
  if (edited_ && device == edited_ && device->Modified) return;
  edited_ = nullptr;
  timer_.stop();
  store_.remove();
}

void RecoveryKeeper::writeNow() {
  timer_.stop();
  const TDevices* device = openDevice_();
  if (!device || device != edited_ || !device->Modified) return;
  const QString file = device->FileName == kDefaultFileName ? QString() : device->FileName;
  const suite::Result<void> saved = store_.save(file, device->ClassName(), device->newConfigurationBytes());
  if (saved || reported_) return;
  reported_ = true;
  if (report_) report_(saved.message());
}

}  // namespace quellor
