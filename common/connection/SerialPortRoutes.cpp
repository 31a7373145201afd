#include "NodeAccess.h"
#include "Routes.h"

#include <QRegularExpression>

namespace suite::connection {
namespace {

RouteLine serialLine(const QString& tty, const UserGroups& user) {
  const QString node = QStringLiteral("/dev/") + tty;
  RouteLine line{RouteKind::SerialPort, QStringLiteral("Последовательный порт ") + node, RouteState::Fails, {}, {}};
  const QString classDir = QStringLiteral("/sys/class/tty/") + tty;
  if (!tty.startsWith(QLatin1String("ttyS"))) {
    // The class entry leads to the tty under its adapter's USB device; a
    // device link that leads nowhere leaves the adapter unknown.
    const auto device = resolvePath(classDir);
    if (!device || (linkText(classDir + QStringLiteral("/device")) && !resolvePath(classDir + QStringLiteral("/device")))) {
      line.state = RouteState::Unknown;
      line.reason = QStringLiteral("система не сообщает, что за устройство за портом");
      return line;
    }
    const QString description = usbDescription(*device);
    if (!description.isEmpty()) line.route += QStringLiteral(" (%1)").arg(description);
  }
  const auto status = nodeStatus(node);
  if (!status) {
    line.reason = QStringLiteral("нет устройства %1").arg(node);
    line.fix = QStringLiteral("отключите адаптер и подключите его снова");
    return line;
  }
  if (!status->characterDevice) {
    line.state = RouteState::Unknown;
    line.reason = QStringLiteral("%1 не является устройством").arg(node);
    return line;
  }
  const AccessJudgement access = judgeReadWrite(node, *status, nodeAcl(node), user);
  if (!access.granted) {
    line.reason = access.reason;
    // A port no group may open: the package's rule gives it to dialout.
    line.fix = access.groupWouldGrant
                   ? access.fix
                   : QStringLiteral("установите пакет программы: его правило udev 60-quellor.rules открывает "
                                    "последовательные порты группе dialout; после этого ") +
                         joinGroupFix(QStringLiteral("dialout"));
    return line;
  }
  line.state = RouteState::Works;
  line.reason = QStringLiteral("работает");
  return line;
}

}  // namespace

void addSerialPorts(const UserGroups& user, std::vector<RouteLine>& lines) {
  static const QRegularExpression name(QStringLiteral("^tty(S|USB|ACM)[0-9]+$"));
  bool found = false;
  for (const QString& tty : listDirectory(QStringLiteral("/sys/class/tty")).value_or(QStringList{})) {
    if (!name.match(tty).hasMatch()) continue;
    if (tty.startsWith(QLatin1String("ttyS"))) {
      // The kernel makes ttyS0..ttyS31 whether or not a UART is there; the
      // type of a missing one is 0 (unknown port).
      const auto type = readAttribute(QStringLiteral("/sys/class/tty/%1/type").arg(tty));
      if (!type) {
        found = true;
        lines.push_back({RouteKind::SerialPort, QStringLiteral("Последовательный порт /dev/") + tty, RouteState::Unknown,
                         QStringLiteral("система не сообщает, есть ли за портом микросхема UART"), {}});
        continue;
      }
      if (*type == QLatin1String("0")) continue;
    }
    found = true;
    lines.push_back(serialLine(tty, user));
  }
  if (!found)
    lines.push_back({RouteKind::SerialPort, QStringLiteral("Последовательный порт"), RouteState::Fails,
                     QStringLiteral("не найден"),
                     QStringLiteral("подключите USB-адаптер последовательного порта (CH340, FT232R, PL2303, CP210x)")});
}

void addSimulatedRoutes(std::vector<RouteLine>& lines) {
  lines.push_back({RouteKind::Simulated, QStringLiteral("Имитация кабеля и микросхемы (Quellor, quellor-cli)"),
                   RouteState::Works,
                   QStringLiteral("работает: Quellor --simulate, quellor-cli program ФАЙЛ.tlc --simulate"), {}});
  lines.push_back({RouteKind::Simulated, QStringLiteral("Имитация программатора передатчиков"), RouteState::Works,
                   QStringLiteral("работает: запустите программатор с параметром --simulate"), {}});
}

}  // namespace suite::connection
