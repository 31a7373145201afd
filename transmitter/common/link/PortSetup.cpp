#include "PortSetup.h"

#include "RouteAdvice.h"
#include "core/PromptService.h"

namespace tx {

QString comPortDevice(int comPort) { return QStringLiteral("/dev/ttyS%1").arg(comPort - 1); }

LinkOptions parseLinkOptions(const QStringList& arguments) {
  LinkOptions options;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("--simulate")) {
      options.simulate = true;
    } else if (a == QLatin1String("--port")) {
      if (i + 1 >= arguments.size()) {
        options.error = QStringLiteral("После --port укажите устройство, например /dev/ttyUSB0");
        return options;
      }
      options.portDevice = arguments[++i];
    } else if (a.startsWith(QLatin1String("--port="))) {
      options.portDevice = a.mid(7);
      if (options.portDevice.isEmpty()) {
        options.error = QStringLiteral("После --port укажите устройство, например /dev/ttyUSB0");
        return options;
      }
    }
  }
  return options;
}

QString portSetupMessage(PortSetupStep step, const QString& portLabel) {
  switch (step) {
    case PortSetupStep::Open: return portLabel + QStringLiteral(" Open error");
    case PortSetupStep::GetState: return QStringLiteral("GetCommState error");
    case PortSetupStep::SetState: return QStringLiteral("SetCommState error");
    case PortSetupStep::GetTimeouts: return QStringLiteral("GetCommTimeOuts error");
    case PortSetupStep::SetTimeouts: return QStringLiteral("SetCommTimeOuts error");
    case PortSetupStep::Purge: return QStringLiteral("Purge error");
  }
  return {};
}

void openProgrammerPort(PosixSerialPort& port, int comPort, const QString& portDevice,
                        suite::PromptService& prompt) {
  const bool named = !portDevice.isEmpty();
  const QString device = named ? portDevice : comPortDevice(comPort);
  const QString label = named ? portDevice : QStringLiteral("COM%1").arg(comPort);
  for (PortSetupStep step : port.open(device)) {
    QString message = portSetupMessage(step, label);
    // The open's message ends with what the connection check says about the
    // port, when the failure is one it explains (missing, no access, busy).
    if (step == PortSetupStep::Open)
      if (const QString advice = suite::connection::routeAdvice(suite::connection::RouteKind::SerialPort, device,
                                                                port.openError());
          !advice.isEmpty())
        message += QLatin1Char('\r') + advice;
    prompt.show(suite::MessageType::Information, message, suite::Ok);
  }
}

}  // namespace tx
