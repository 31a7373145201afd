#pragma once
// The routes of the connection check, each kind in a file of its own; each
// appends its lines.
#include "ConnectionCheck.h"

#include <vector>

namespace suite::connection {

void addParallelPorts(const UserGroups& user, std::vector<RouteLine>& lines);
void addUsbPrinterAdapters(std::vector<RouteLine>& lines);
void addUsbCables(const UserGroups& user, const CheckPlaces& places, std::vector<RouteLine>& lines);
void addSerialPorts(const UserGroups& user, std::vector<RouteLine>& lines);
void addSimulatedRoutes(std::vector<RouteLine>& lines);

// The step that loads the parallel-port driver, and whether it is loaded.
extern const QString kModprobe;
bool ppdevLoaded();

// Programs that hold `node` open, as "имя (PID n)", from /proc/PID/fd.
QStringList processesHolding(const QString& node);
// The maker and product of the USB device that `sysDevice` (a sysfs device
// path) belongs to: "QinHeng Electronics USB Serial"; empty when it is not
// on USB or the system does not say.
QString usbDescription(const QString& sysDevice);
// The sysfs folder of the USB device above `sysDevice` (the one with idVendor).
QString usbDeviceAbove(const QString& sysDevice);

}  // namespace suite::connection
