#include "NodeAccess.h"
#include "Routes.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace suite::connection {
namespace {

struct CableKind {
  const char* vendor;
  const char* product;
  const char* name;
  const char* ownDriver;  // the kernel driver the program detaches itself; null: none
};

const CableKind kCables[] = {
    {"0403", "6001", "FT232R", "ftdi_sio"},
    {"0403", "6014", "FT232H", "ftdi_sio"},
    {"16c0", "05dc", "USBasp", nullptr},
};

const QString kCableNames = QStringLiteral("FT232R, FT232H или USBasp");

// How far up from a tty or an interface the USB device can be.
constexpr int kMaxDepth = 8;

bool ruleInstalled(const CheckPlaces& places) {
  for (const QString& dir : places.udevRuleDirs)
    if (QFileInfo(dir + QLatin1Char('/') + QLatin1String(kUsbCableRuleName)).isFile()) return true;
  return false;
}

// The kernel drivers bound to the device's interfaces ("1-2:1.0"), from the
// interface's driver link or else its uevent file.
QStringList boundDrivers(const QString& deviceDir, const QString& deviceName) {
  QStringList drivers;
  for (const QString& entry : listDirectory(deviceDir).value_or(QStringList{})) {
    if (!entry.startsWith(deviceName + QLatin1Char(':'))) continue;
    const QString iface = deviceDir + QLatin1Char('/') + entry;
    QString driver;
    if (const auto link = resolvePath(iface + QStringLiteral("/driver"))) driver = QFileInfo(*link).fileName();
    if (driver.isEmpty())
      for (const QString& row : readAttribute(iface + QStringLiteral("/uevent")).value_or(QString{}).split(QLatin1Char('\n')))
        if (row.startsWith(QLatin1String("DRIVER="))) driver = row.mid(7);
    if (!driver.isEmpty() && !drivers.contains(driver)) drivers << driver;
  }
  return drivers;
}

RouteLine cableLine(const CableKind& kind, const QString& deviceDir, const QString& deviceName, const UserGroups& user,
                    const CheckPlaces& places) {
  const auto serial = readAttribute(deviceDir + QStringLiteral("/serial"));
  QString route = QStringLiteral("USB-кабель %1 (%2:%3").arg(QLatin1String(kind.name), QLatin1String(kind.vendor),
                                                             QLatin1String(kind.product));
  route += serial && !serial->isEmpty() ? QStringLiteral(", серийный номер %1)").arg(*serial)
                                        : QStringLiteral(", без серийного номера)");
  RouteLine line{RouteKind::UsbCable, route, RouteState::Fails, {}, {}};

  bool busOk = false;
  bool devOk = false;
  const int bus = readAttribute(deviceDir + QStringLiteral("/busnum")).value_or(QString{}).toInt(&busOk);
  const int dev = readAttribute(deviceDir + QStringLiteral("/devnum")).value_or(QString{}).toInt(&devOk);
  if (!busOk || !devOk) {
    line.state = RouteState::Unknown;
    line.reason = QStringLiteral("система не сообщает, где устройство на шине USB");
    return line;
  }
  const QString node = QStringLiteral("/dev/bus/usb/%1/%2").arg(bus, 3, 10, QLatin1Char('0')).arg(dev, 3, 10, QLatin1Char('0'));
  const auto status = nodeStatus(node);
  if (!status) {
    line.reason = QStringLiteral("нет устройства %1").arg(node);
    line.fix = QStringLiteral("отключите кабель и подключите его снова");
    return line;
  }
  const AccessJudgement access = judgeReadWrite(node, *status, nodeAcl(node), user);
  if (!access.granted) {
    line.reason = access.reason;
    if (!ruleInstalled(places)) {
      line.reason += QStringLiteral("; правило udev %1 не установлено").arg(QLatin1String(kUsbCableRuleName));
      line.fix = QStringLiteral("установите пакет программы (правило %1) или скопируйте %2 в /etc/udev/rules.d/, "
                                "выполните sudo udevadm control --reload-rules && sudo udevadm trigger "
                                "и подключите кабель снова")
                     .arg(QLatin1String(kUsbCableRulePath), QLatin1String(kUsbCableRuleName));
    } else {
      // The rule is there but the node did not get it: udev has not applied
      // it since it was installed.
      line.fix = access.groupWouldGrant ? access.fix
                                        : QStringLiteral("sudo udevadm control --reload-rules && sudo udevadm trigger, "
                                                         "затем подключите кабель снова");
    }
    return line;
  }
  for (const QString& driver : boundDrivers(deviceDir, deviceName)) {
    if (driver == QLatin1String("usbfs") || (kind.ownDriver != nullptr && driver == QLatin1String(kind.ownDriver)))
      continue;
    line.reason = QStringLiteral("кабель занят драйвером ядра %1").arg(driver);
    line.fix = QStringLiteral("sudo modprobe -r %1").arg(driver);
    return line;
  }
  line.state = RouteState::Works;
  line.reason = QStringLiteral("работает");
  return line;
}

}  // namespace

QString usbDeviceAbove(const QString& sysDevice) {
  QString dir = sysDevice;
  for (int depth = 0; depth < kMaxDepth && dir.startsWith(QLatin1String("/sys/devices/")); ++depth) {
    if (readAttribute(dir + QStringLiteral("/idVendor"))) return dir;
    dir = QFileInfo(dir).path();
  }
  return {};
}

QString usbDescription(const QString& sysDevice) {
  const QString usb = usbDeviceAbove(sysDevice);
  if (usb.isEmpty()) return {};
  QStringList parts;
  for (const char* attribute : {"manufacturer", "product"})
    if (const auto text = readAttribute(usb + QLatin1Char('/') + QLatin1String(attribute)); text && !text->isEmpty())
      parts << *text;
  return parts.join(QLatin1Char(' '));
}

void addUsbPrinterAdapters(std::vector<RouteLine>& lines) {
  static const QRegularExpression name(QStringLiteral("^lp[0-9]+$"));
  QStringList names;
  for (const QString& entry : listDirectory(QStringLiteral("/sys/class/usbmisc")).value_or(QStringList{}))
    if (name.match(entry).hasMatch()) names << entry;
  for (const QString& entry : listDirectory(QStringLiteral("/dev/usb")).value_or(QStringList{}))
    if (name.match(entry).hasMatch() && !names.contains(entry)) names << entry;
  names.sort();
  for (const QString& lp : names) {
    QString route = QStringLiteral("USB-адаптер принтера /dev/usb/") + lp;
    if (const auto device = resolvePath(QStringLiteral("/sys/class/usbmisc/") + lp)) {
      const QString description = usbDescription(*device);
      if (!description.isEmpty()) route += QStringLiteral(" (%1)").arg(description);
    }
    lines.push_back({RouteKind::UsbPrinterAdapter, route, RouteState::Note,
                     QStringLiteral("только печатает: кабель программирования через него не работает"),
                     QStringLiteral("программируйте через USB-кабель ") + kCableNames});
  }
}

void addUsbCables(const UserGroups& user, const CheckPlaces& places, std::vector<RouteLine>& lines) {
  const QString root = QStringLiteral("/sys/bus/usb/devices");
  bool found = false;
  for (const QString& entry : listDirectory(root).value_or(QStringList{})) {
    if (entry.contains(QLatin1Char(':'))) continue;  // an interface
    const QString dir = resolvePath(root + QLatin1Char('/') + entry).value_or(QString{});
    if (dir.isEmpty()) continue;
    const auto vendor = readAttribute(dir + QStringLiteral("/idVendor"));
    const auto product = readAttribute(dir + QStringLiteral("/idProduct"));
    if (!vendor || !product) continue;
    for (const CableKind& kind : kCables) {
      if (vendor->compare(QLatin1String(kind.vendor), Qt::CaseInsensitive) != 0 ||
          product->compare(QLatin1String(kind.product), Qt::CaseInsensitive) != 0)
        continue;
      lines.push_back(cableLine(kind, dir, entry, user, places));
      found = true;
    }
  }
  if (!found)
    lines.push_back({RouteKind::UsbCable, QStringLiteral("USB-кабель программирования"), RouteState::Fails,
                     QStringLiteral("не подключен"), QStringLiteral("подключите кабель ") + kCableNames});
}

}  // namespace suite::connection
