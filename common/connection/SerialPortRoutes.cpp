/*
 * Builds the check's serial-port lines from the shared tty enumeration. A tty whose UART or USB
 * device the system does not describe becomes an Unknown line, and any other tty goes through the
 * common node checks. The two simulated routes are also added here, and they always say Works.
 */
#include "NodeAccess.h"
#include "Routes.h"
#include "SerialPortList.h"

namespace suite::connection {
namespace {

RouteLine serialLine(const SerialTty& tty, const UserGroups& user) {
  const QString& node = tty.node;
  RouteLine line{RouteKind::SerialPort, QStringLiteral("Последовательный порт ") + node, RouteState::Fails, {}, {}};
  // Unknown lines leave the fix empty and skip the node checks entirely.
  if (tty.known == SerialTty::Known::NoUart) {
    line.state = RouteState::Unknown;
    line.reason = QStringLiteral("система не сообщает, есть ли за портом микросхема UART");
    return line;
  }
  if (tty.known == SerialTty::Known::NoDevice) {
    line.state = RouteState::Unknown;
    line.reason = QStringLiteral("система не сообщает, что за устройство за портом");
    return line;
  }
  // The adapter's maker and product are added to the route name before the node checks, so a
  // failing line names the adapter too.
  if (!tty.usbDescription.isEmpty()) line.route += QStringLiteral(" (%1)").arg(tty.usbDescription);
  // A missing USB tty node gets replugging the adapter as its fix.
  if (!nodeUsable(line, node, user, QStringLiteral("отключите адаптер и подключите его снова"))) return line;
  line.state = RouteState::Works;
  line.reason = QStringLiteral("работает");
  return line;
}

}  // namespace

void addSerialPorts(const UserGroups& user, std::vector<RouteLine>& lines) {
  const std::vector<SerialTty> ttys = serialTtys();
  for (const SerialTty& tty : ttys) lines.push_back(serialLine(tty, user));
  // With no serial tty at all, a single Fails line suggests plugging in a USB adapter.
  if (ttys.empty())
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
