#include "CheckCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quellor {
namespace {

using suite::connection::RouteKind;
using suite::connection::RouteLine;
using suite::connection::RouteState;

QString kindName(RouteKind kind) {
  switch (kind) {
    case RouteKind::ParallelPort: return QStringLiteral("parallel-port");
    case RouteKind::UsbPrinterAdapter: return QStringLiteral("usb-printer-adapter");
    case RouteKind::UsbCable: return QStringLiteral("usb-cable");
    case RouteKind::SerialPort: return QStringLiteral("serial-port");
    case RouteKind::Simulated: return QStringLiteral("simulated");
  }
  return {};
}

QString stateName(RouteState state) {
  switch (state) {
    case RouteState::Works: return QStringLiteral("works");
    case RouteState::Fails: return QStringLiteral("fails");
    case RouteState::Unknown: return QStringLiteral("unknown");
    case RouteState::Note: return QStringLiteral("note");
  }
  return {};
}

QByteArray checkJson(const suite::connection::CheckResult& result) {
  QJsonArray routes;
  for (const RouteLine& line : result.lines) {
    QJsonObject o;
    o[QStringLiteral("kind")] = kindName(line.kind);
    o[QStringLiteral("route")] = line.route;
    o[QStringLiteral("state")] = stateName(line.state);
    o[QStringLiteral("reason")] = line.reason;
    o[QStringLiteral("fix")] = line.fix;
    o[QStringLiteral("text")] = suite::connection::routeText(line);
    routes.append(o);
  }
  QJsonObject root;
  root[QStringLiteral("routes")] = routes;
  root[QStringLiteral("working")] = result.workingRealRoutes();
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace

int runCheckCommand(const QStringList& args, QTextStream& out, QTextStream& err,
                    const suite::connection::UserGroups& user, const suite::connection::CheckPlaces& places) {
  bool json = false;
  for (const QString& a : args) {
    if (a == QLatin1String("--json")) {
      json = true;
    } else {
      err << QStringLiteral("Неизвестный параметр: %1").arg(a) << Qt::endl
          << QStringLiteral("Справка: quellor-cli check --help") << Qt::endl;
      return 2;
    }
  }
  const suite::connection::CheckResult result = suite::connection::runConnectionCheck(user, places);
  if (!result.looked) {
    err << suite::connection::checkText(result).join(QLatin1Char('\n')) << Qt::endl;
    return 2;
  }
  if (json)
    out << QString::fromUtf8(checkJson(result));
  else
    for (const QString& line : suite::connection::checkText(result)) out << line << Qt::endl;
  out.flush();
  return result.workingRealRoutes() > 0 ? 0 : 1;
}

int runCheckCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  const suite::connection::ProcessUserGroups user;
  return runCheckCommand(args, out, err, user);
}

}  // namespace quellor
