/*
 * Turns a failed open or use of a device into one line of the check's text, choosing by errno
 * among three builders: missing for a node that is not there, denied for one that was refused,
 * busy for one that is held. A /dev/serial link is first replaced by the node it names.
 * usbCableAdvice reuses the check's USB cable route and keeps only the lines that are not Works.
 */
#include "RouteAdvice.h"

#include "NodeAccess.h"
#include "Routes.h"
#include "SystemFiles.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

#include <cerrno>

namespace suite::connection {
namespace {

// The route as the check names it, with the adapter's maker and product for
// a tty on USB.
QString routeName(RouteKind kind, const QString& node) {
  if (kind == RouteKind::ParallelPort) return QStringLiteral("Параллельный порт ") + node;
  QString name = QStringLiteral("Последовательный порт ") + node;
  // On-board ttyS ports get no USB lookup; a tty with no resolvable sysfs entry keeps the bare
  // name.
  const QString tty = QFileInfo(node).fileName();
  if (!tty.startsWith(QLatin1String("ttyS")))
    if (const auto device = resolvePath(QStringLiteral("/sys/class/tty/") + tty)) {
      const QString description = usbDescription(*device);
      if (!description.isEmpty()) name += QStringLiteral(" (%1)").arg(description);
    }
  return name;
}

RouteLine missing(RouteKind kind, const QString& node) {
  RouteLine line{kind, routeName(kind, node), RouteState::Fails, QStringLiteral("нет устройства %1").arg(node), {}};
  // For a parallel port the reason stays "нет устройства" only when ppdev is loaded; otherwise the
  // missing module becomes the reason and its fix.
  if (kind == RouteKind::ParallelPort) {
    if (!ppdevLoaded()) {
      line.reason = QStringLiteral("модуль ядра ppdev не загружен");
      line.fix = kModprobe;
    } else {
      line.fix = QStringLiteral("проверьте, что адаптер параллельного порта подключен, и выберите порт, который есть "
                                "(Настройка ▸ Конфигурация)");
    }
  } else {
    line.fix = QStringLiteral("подключите адаптер или выберите порт, который есть на этом компьютере "
                              "(правая кнопка мыши ▸ Настройка ▸ Порт программатора…)");
  }
  return line;
}

std::optional<RouteLine> denied(RouteKind kind, const QString& node, const UserGroups& user) {
  const auto status = nodeStatus(node);
  // With no status the node is not there at all, and the caller reports it as missing instead.
  if (!status) return std::nullopt;
  RouteLine line{kind, routeName(kind, node), RouteState::Fails, {}, {}};
  const AccessJudgement access = judgeReadWrite(node, *status, nodeAcl(node), user);
  if (!access.granted) {
    line.reason = access.reason;
    line.fix = access.groupWouldGrant ? access.fix : QString{};
  } else {
    // The owner, mode and groups allow it, yet the system refused (a
    // security module, or a process without its usual rights).
    line.reason = QStringLiteral("система отказала в доступе к %1").arg(node);
  }
  // A refusal with no group to join and a refusal the permissions do not explain both end with the
  // package's rule as the fix.
  if (line.fix.isEmpty()) line.fix = packageRuleFix(kind);
  return line;
}

RouteLine busy(RouteKind kind, const QString& node) {
  QStringList holders = processesHolding(node);
  // The process asking may hold the node open itself, so its own PID is dropped. The "(PID n)"
  // suffix matches the text processesHolding builds.
  holders.removeIf([](const QString& holder) {
    return holder.endsWith(QStringLiteral("(PID %1)").arg(::getpid()));
  });
  RouteLine line{kind, routeName(kind, node), RouteState::Fails, {}, {}};
  if (!holders.isEmpty()) {
    line.reason = QStringLiteral("порт занят: его держит %1").arg(holders.join(QStringLiteral(", ")));
    line.fix = QStringLiteral("закройте %1").arg(holders.join(QStringLiteral(", ")));
  } else if (kind == RouteKind::ParallelPort) {
    line.reason = QStringLiteral("порт занят другой программой или драйвером принтера");
    line.fix = QStringLiteral("закройте программу, которая работает с портом, или выгрузите драйвер принтера: "
                              "sudo modprobe -r lp");
  } else {
    line.reason = QStringLiteral("порт занят другой программой");
    line.fix = QStringLiteral("закройте программу, которая работает с портом (например, другой программатор или "
                              "терминал)");
  }
  return line;
}

}  // namespace

QString routeAdvice(RouteKind kind, const QString& node, int error, const UserGroups& user) {
  // A stable name udev makes for a serial adapter (/dev/serial/by-id/...)
  // names the node it leads to; the link's own text is read, so that a link
  // to a node that has gone still names it.
  QString target = node;
  // A relative text such as "../../ttyUSB0" on /dev/serial/by-id/x is joined to /dev/serial/by-id
  // and cleaned to /dev/ttyUSB0; an absolute text is only cleaned.
  if (const auto link = node.startsWith(QLatin1String("/dev/serial/")) ? linkText(node) : std::nullopt)
    target = QDir::cleanPath(QFileInfo(*link).isAbsolute() ? *link : QFileInfo(node).path() + QLatin1Char('/') + *link);
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return routeText(missing(kind, target));
    case EACCES:
    case EPERM:
      // A refused node that has gone since the failed call is reported as missing.
      if (const auto line = denied(kind, target, user)) return routeText(*line);
      return routeText(missing(kind, target));
    case EBUSY:
      return routeText(busy(kind, target));
    default:
      return {};
  }
}

QString routeAdvice(RouteKind kind, const QString& node, int error) {
  return routeAdvice(kind, node, error, ProcessUserGroups());
}

// Only the USB cable route runs, not the whole check, so no other route's files are read.
QString usbCableAdvice(const UserGroups& user, const CheckPlaces& places) {
  std::vector<RouteLine> lines;
  addUsbCables(user, places, lines);
  QStringList text;
  for (const RouteLine& line : lines)
    if (line.state != RouteState::Works) text << routeText(line);
  return text.join(QLatin1Char('\n'));
}

QString usbCableAdvice() { return usbCableAdvice(ProcessUserGroups()); }

}  // namespace suite::connection
