#pragma once
// The connection check: which ways of programming work on this machine, and
// for each one that does not, why and the one step that fixes it. It only
// reads the system (/sys, /dev, /proc); it never opens a device, loads a
// module, changes a group or writes a rule. Access is judged from a node's
// owner, mode and access list against the user's groups.
#include "UserGroups.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace suite::connection {

enum class RouteKind {
  ParallelPort,       // /dev/parportN through ppdev: the LPT programming cable
  UsbPrinterAdapter,  // /dev/usb/lpN: prints, cannot drive a programming cable
  UsbCable,           // FT232R, FT232H, USBasp
  SerialPort,         // /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*: the programmer box
  Simulated,          // the programs' --simulate
};

enum class RouteState {
  Works,    // usable now
  Fails,    // not usable; `fix` says what to do
  Unknown,  // the system did not say (an unreadable or odd entry)
  Note,     // present but not a way of programming (a USB printer adapter)
};

struct RouteLine {
  RouteKind kind;
  QString route;   // "Параллельный порт /dev/parport0"
  RouteState state;
  QString reason;  // "работает", or why not
  QString fix;     // the command or step that fixes it; empty when none is needed
  bool real() const { return kind != RouteKind::Simulated; }
};

// Where the check looks for the package's udev rules; the defaults are the
// system's rule folders.
struct CheckPlaces {
  QStringList udevRuleDirs{QStringLiteral("/etc/udev/rules.d"), QStringLiteral("/usr/lib/udev/rules.d"),
                           QStringLiteral("/lib/udev/rules.d"), QStringLiteral("/usr/local/lib/udev/rules.d")};
};

// The package's rule that opens the USB programming cables to their users.
inline constexpr const char* kUsbCableRuleName = "61-quellor-usb-cables.rules";
inline constexpr const char* kUsbCableRulePath = "/usr/lib/udev/rules.d/61-quellor-usb-cables.rules";

struct CheckResult {
  std::vector<RouteLine> lines;
  // False when the check could not look at all (no /sys).
  bool looked = true;
  int workingRealRoutes() const;
};

CheckResult runConnectionCheck(const UserGroups& user, const CheckPlaces& places = {});

// One line of text: "маршрут: причина. Что сделать: шаг".
QString routeText(const RouteLine& line);
// The whole check as lines of text, ending with the summary.
QStringList checkText(const CheckResult& result);

}  // namespace suite::connection
