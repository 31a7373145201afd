/*
 * Runs the connection check by having each route kind append its lines in a fixed order: parallel
 * ports, USB printer adapters, USB cables, serial ports, then simulated routes. It also turns a
 * result into text that ends with a summary line. A missing /sys/class stops the check before any
 * route is looked at, and checkText then gives a single line instead.
 */
#include "ConnectionCheck.h"

#include "Routes.h"
#include "SystemFiles.h"

namespace suite::connection {

// Simulated routes are left out, so the count covers only ways that reach a device; Unknown, Fails
// and Note lines never count.
int CheckResult::workingRealRoutes() const {
  int n = 0;
  for (const RouteLine& line : lines)
    if (line.real() && line.state == RouteState::Works) ++n;
  return n;
}

CheckResult runConnectionCheck(const UserGroups& user, const CheckPlaces& places) {
  CheckResult result;
  // Without /sys/class no route could be judged, so no lines are added at all.
  if (!isDirectory(QStringLiteral("/sys/class"))) {
    result.looked = false;
    return result;
  }
  addParallelPorts(user, result.lines);
  addUsbPrinterAdapters(result.lines);
  addUsbCables(user, places, result.lines);
  addSerialPorts(user, result.lines);
  addSimulatedRoutes(result.lines);
  return result;
}

QString routeText(const RouteLine& line) {
  QString text = line.route + QStringLiteral(": ");
  if (line.state == RouteState::Unknown) text += QStringLiteral("неизвестно, ");
  text += line.reason;
  if (!line.fix.isEmpty()) text += QStringLiteral(". Что сделать: ") + line.fix;
  return text;
}

QStringList checkText(const CheckResult& result) {
  QStringList text;
  if (!result.looked) {
    text << QStringLiteral("Проверка подключения не выполнена: нет доступа к /sys");
    return text;
  }
  for (const RouteLine& line : result.lines) text << routeText(line);
  const int working = result.workingRealRoutes();
  // With zero working real routes the summary points to simulation, whose own lines always say
  // Works.
  text << (working > 0 ? QStringLiteral("Работающих способов подключения к прибору: %1").arg(working)
                       : QStringLiteral("Ни один способ подключения к прибору не работает; без прибора можно "
                                        "проверить программу в режиме имитации (--simulate)"));
  return text;
}

}  // namespace suite::connection
