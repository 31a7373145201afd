#include "SerialPortList.h"

#include "Routes.h"
#include "SystemFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace suite::connection {
namespace {

const QString kByIdFolder = QStringLiteral("/dev/serial/by-id");

// Where a symbolic link leads, as a clean absolute path; empty when `path`
// is no link. udev's stable names of the serial ports are such links, most
// often relative ("../../ttyUSB0"), to the node the adapter has now.
QString linkTarget(const QString& path) {
  const auto target = linkText(path);
  if (!target) return {};
  return QDir::cleanPath(QDir::isAbsolutePath(*target) ? *target : QFileInfo(path).path() + QLatin1Char('/') + *target);
}

QString stableLinkTo(const QString& node, const QStringList& byId) {
  for (const QString& entry : byId) {
    const QString link = kByIdFolder + QLatin1Char('/') + entry;
    if (linkTarget(link) == node) return link;
  }
  return {};
}

// The order of the list: the COM ports by number, then the other ttys by
// kind and number (ttyUSB2 before ttyUSB10).
std::tuple<bool, int, QString, int> listOrder(const SerialPortInfo& port) {
  const QString tty = port.node.mid(5);  // without "/dev/"
  qsizetype digits = tty.size();
  while (digits > 0 && tty.at(digits - 1).isDigit()) --digits;
  return {port.comNumber == 0, port.comNumber, tty.left(digits), tty.mid(digits).toInt()};
}

}  // namespace

std::vector<SerialTty> serialTtys() {
  static const QRegularExpression name(QStringLiteral("^tty(S|USB|ACM)([0-9]+)$"));
  std::vector<SerialTty> ttys;
  for (const QString& tty : listDirectory(QStringLiteral("/sys/class/tty")).value_or(QStringList{})) {
    const QRegularExpressionMatch match = name.match(tty);
    if (!match.hasMatch()) continue;
    SerialTty entry{tty, QStringLiteral("/dev/") + tty, 0, SerialTty::Known::Yes, {}};
    const QString classDir = QStringLiteral("/sys/class/tty/") + tty;
    if (match.captured(1) == QLatin1String("S")) {
      entry.comNumber = match.captured(2).toInt() + 1;
      // The kernel makes ttyS0..ttyS31 whether or not a UART is there; the
      // type of a missing one is 0 (unknown port).
      const auto type = readAttribute(classDir + QStringLiteral("/type"));
      if (!type) {
        entry.known = SerialTty::Known::NoUart;
      } else if (*type == QLatin1String("0")) {
        continue;
      }
    } else {
      // The class entry leads to the tty under its adapter's USB device; a
      // device link that leads nowhere leaves the adapter unknown.
      const auto device = resolvePath(classDir);
      if (!device || (linkText(classDir + QStringLiteral("/device")) && !resolvePath(classDir + QStringLiteral("/device"))))
        entry.known = SerialTty::Known::NoDevice;
      else
        entry.usbDescription = usbDescription(*device);
    }
    ttys.push_back(std::move(entry));
  }
  return ttys;
}

bool SerialPortInfo::isDevice(const QString& device) const {
  return !device.isEmpty() && (device == node || device == stableLink);
}

QString serialNodeOf(const QString& device) {
  if (!device.startsWith(QLatin1String("/dev/serial/"))) return device;
  const QString node = linkTarget(device);
  return node.startsWith(QLatin1String("/dev/tty")) && nodeStatus(node) ? node : device;
}

QString comPortName(int comNumber) {
  return QStringLiteral("COM%1 (/dev/ttyS%2)").arg(comNumber).arg(comNumber - 1);
}

std::vector<SerialPortInfo> listSerialPorts() {
  const QStringList byId = listDirectory(kByIdFolder).value_or(QStringList{});
  std::vector<SerialPortInfo> ports;
  for (const SerialTty& tty : serialTtys()) {
    if (tty.known == SerialTty::Known::NoUart) continue;
    SerialPortInfo port;
    port.node = tty.node;
    port.comNumber = tty.comNumber;
    if (tty.comNumber > 0) {
      port.name = comPortName(tty.comNumber);
    } else {
      port.name = tty.usbDescription.isEmpty() ? tty.node : QStringLiteral("%1 (%2)").arg(tty.usbDescription, tty.node);
      port.stableLink = stableLinkTo(tty.node, byId);
    }
    ports.push_back(std::move(port));
  }
  std::stable_sort(ports.begin(), ports.end(),
                   [](const SerialPortInfo& a, const SerialPortInfo& b) { return listOrder(a) < listOrder(b); });
  return ports;
}

}  // namespace suite::connection
