/*
 * Builds the check's lines for parallel ports. Port names are gathered from sysfs and /dev, and
 * each port is judged in turn: ppdev loaded, node usable, and no kernel driver holding the port.
 * Only a port that is taken costs a walk through every process's open files to name who holds it.
 * When no port is found, the single line's advice depends on whether ppdev is loaded.
 */
#include "NodeAccess.h"
#include "Routes.h"

#include <QRegularExpression>
#include <QSet>

namespace suite::connection {
namespace {

QStringList portNames() {
  // Names from both sysfs classes and /dev go into a set, so a port seen in several places gives
  // one line, and a missing folder adds nothing. The sort is by string, so parport10 comes before
  // parport2.
  static const QRegularExpression name(QStringLiteral("^parport[0-9]+$"));
  QSet<QString> names;
  for (const QString& dir : {QStringLiteral("/sys/class/parport"), QStringLiteral("/sys/class/ppdev")})
    for (const QString& entry : listDirectory(dir).value_or(QStringList{}))
      if (name.match(entry).hasMatch()) names.insert(entry);
  for (const QString& entry : listDirectory(QStringLiteral("/dev")).value_or(QStringList{}))
    if (name.match(entry).hasMatch()) names.insert(entry);
  QStringList sorted(names.begin(), names.end());
  sorted.sort();
  return sorted;
}

RouteLine portLine(const QString& port, bool ppdev, const UserGroups& user) {
  const QString node = QStringLiteral("/dev/") + port;
  RouteLine line{RouteKind::ParallelPort, QStringLiteral("Параллельный порт ") + node, RouteState::Fails, {}, {}};
  // Without ppdev the node checks are skipped and loading the module is the fix.
  if (!ppdev) {
    line.reason = QStringLiteral("модуль ядра ppdev не загружен");
    line.fix = kModprobe;
    return line;
  }
  // A missing node with ppdev loaded gets a udev trigger for the ppdev subsystem as its fix.
  if (!nodeUsable(line, node, user, QStringLiteral("sudo udevadm trigger --subsystem-match=ppdev"))) return line;
  // The kernel names the driver that holds the port now ("none" when free).
  const auto active = readAttribute(QStringLiteral("/proc/sys/dev/parport/%1/devices/active").arg(port));
  // An unreadable entry, an empty one, or "none" all count as free, so the port is reported
  // working.
  if (active && !active->isEmpty() && *active != QLatin1String("none")) {
    const QStringList holders = processesHolding(node);
    // When no process holds the node, the driver name the kernel gave is shown instead, and the
    // fix offers unloading the printer driver.
    line.reason = holders.isEmpty() ? QStringLiteral("порт занят (%1)").arg(*active)
                                    : QStringLiteral("порт занят: его держит %1").arg(holders.join(QStringLiteral(", ")));
    line.fix = holders.isEmpty() ? QStringLiteral("закройте программу, которая работает с портом, или выгрузите драйвер "
                                                  "принтера: sudo modprobe -r lp")
                                 : QStringLiteral("закройте %1").arg(holders.join(QStringLiteral(", ")));
    return line;
  }
  line.state = RouteState::Works;
  line.reason = QStringLiteral("работает");
  return line;
}

}  // namespace

const QString kModprobe = QStringLiteral(
    "sudo modprobe ppdev (чтобы модуль загружался при каждом запуске: "
    "echo ppdev | sudo tee /etc/modules-load.d/ppdev.conf)");

bool ppdevLoaded() { return isDirectory(QStringLiteral("/sys/module/ppdev")); }

void addParallelPorts(const UserGroups& user, std::vector<RouteLine>& lines) {
  // The module state is read once and shared by every port's line.
  const bool ppdev = ppdevLoaded();
  const QStringList ports = portNames();
  if (ports.isEmpty()) {
    RouteLine line{RouteKind::ParallelPort, QStringLiteral("Параллельный порт"), RouteState::Fails, {}, {}};
    if (ppdev) {
      line.reason = QStringLiteral("на этом компьютере нет параллельного порта");
      line.fix = QStringLiteral("программируйте через USB-кабель FT232R, FT232H или USBasp");
    } else {
      line.reason = QStringLiteral("не найден; модуль ядра ppdev не загружен");
      line.fix = kModprobe;
    }
    lines.push_back(line);
    return;
  }
  for (const QString& port : ports) lines.push_back(portLine(port, ppdev, user));
}

}  // namespace suite::connection
