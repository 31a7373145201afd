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

// What gives a port no group may open to its users: the package's udev rule
// 60-quellor.rules (lp for parallel ports, dialout for serial ports).
QString packageRuleFix(RouteKind kind);
// The steps a route's device node goes through: present (else `missingFix`),
// a character device, open to the user (else the group to join, or the
// package's rule). Fills `line` and returns false at the first that fails.
bool nodeUsable(RouteLine& line, const QString& node, const UserGroups& user, const QString& missingFix);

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
