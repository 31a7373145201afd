// The serial ports by name on machines built in a umockdev test bed: each row
// is a machine (its on-board UARTs, USB serial adapters and udev's by-id
// links) and the ports the list must give for it, in order.
#include "SerialPortList.h"

#include "Testbed.h"
#include "UsbSerialAdapter.h"

#include <gtest/gtest.h>

#include <QDir>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using suite::connection::SerialPortInfo;
using suite::testbed::Testbed;

const QString kCh340Link = QStringLiteral("/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0");
const QString kFtdiLink = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");

struct Machine {
  Testbed bed;

  void uart(int n, const char* type) {
    bed.add(QStringLiteral("P: /devices/platform/serial8250/tty/ttyS%1\nE: SUBSYSTEM=tty\nA: type=%2\nN: ttyS%1\n")
                .arg(n)
                .arg(QLatin1String(type))
                .toUtf8());
  }
  // udev's stable link, relative as udev makes it.
  void byId(const QString& link, const QString& tty) {
    const QString path = bed.rootDir() + link;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_EQ(::symlink(("../../" + tty).toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
  }
};

struct PortRow {
  QString node;
  QString name;
  int comNumber;
  QString stableLink;
};

struct MachineCase {
  const char* name;
  std::function<void(Machine&)> build;
  std::vector<PortRow> ports;
};

const MachineCase kMachines[] = {
    {"none", [](Machine&) {}, {}},
    {"on-board UART, the other ttyS without one",
     [](Machine& m) {
       m.uart(0, "4");
       m.uart(1, "0");
     },
     {{QStringLiteral("/dev/ttyS0"), QStringLiteral("COM1 (/dev/ttyS0)"), 1, {}}}},
    {"CH340 with its by-id link",
     [](Machine& m) {
       txemu::addUsbSerialAdapter(m.bed, txemu::kCh340, QString());
       m.byId(kCh340Link, QStringLiteral("ttyUSB0"));
     },
     {{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("QinHeng Electronics USB Serial (/dev/ttyUSB0)"), 0, kCh340Link}}},
    {"replugged CH340 back as ttyUSB1: the same link",
     [](Machine& m) {
       txemu::addUsbSerialAdapter(m.bed, txemu::kCh340, QString(), 1);
       m.byId(kCh340Link, QStringLiteral("ttyUSB1"));
     },
     {{QStringLiteral("/dev/ttyUSB1"), QStringLiteral("QinHeng Electronics USB Serial (/dev/ttyUSB1)"), 0, kCh340Link}}},
    {"COM ports by number, then the adapters by node; an adapter the system does not describe by its node",
     [](Machine& m) {
       txemu::addUsbSerialAdapter(m.bed, txemu::kFt232r, QStringLiteral("A50285BI"), 10);
       m.byId(kFtdiLink, QStringLiteral("ttyUSB10"));
       txemu::addUsbSerialAdapter(m.bed, txemu::kCh340, QString(), 2);
       m.byId(kCh340Link, QStringLiteral("ttyUSB0"));  // a link left by another adapter: not this one's
       m.uart(10, "4");
       m.uart(1, "4");
       m.bed.add("P: /devices/virtual/tty/ttyUSB5\nE: SUBSYSTEM=tty\nL: device=../../../nowhere/1-9:1.0\n");
       // No UART type at all: not offered.
       m.bed.add("P: /devices/platform/serial8250/tty/ttyS3\nE: SUBSYSTEM=tty\nN: ttyS3\n");
     },
     {{QStringLiteral("/dev/ttyS1"), QStringLiteral("COM2 (/dev/ttyS1)"), 2, {}},
      {QStringLiteral("/dev/ttyS10"), QStringLiteral("COM11 (/dev/ttyS10)"), 11, {}},
      {QStringLiteral("/dev/ttyUSB2"), QStringLiteral("QinHeng Electronics USB Serial (/dev/ttyUSB2)"), 0, {}},
      {QStringLiteral("/dev/ttyUSB5"), QStringLiteral("/dev/ttyUSB5"), 0, {}},
      {QStringLiteral("/dev/ttyUSB10"), QStringLiteral("FTDI FT232R USB UART (/dev/ttyUSB10)"), 0, kFtdiLink}}},
};

class SerialPortListMachines : public testing::TestWithParam<MachineCase> {};

TEST_P(SerialPortListMachines, NamesThePortsPresent) {
  const MachineCase& c = GetParam();
  Machine machine;
  c.build(machine);
  if (testing::Test::HasFatalFailure()) return;
  const std::vector<SerialPortInfo> ports = suite::connection::listSerialPorts();
  ASSERT_EQ(ports.size(), c.ports.size());
  for (std::size_t i = 0; i < ports.size(); ++i) {
    SCOPED_TRACE(c.ports[i].node.toStdString());
    EXPECT_EQ(ports[i].node, c.ports[i].node);
    EXPECT_EQ(ports[i].name, c.ports[i].name);
    EXPECT_EQ(ports[i].comNumber, c.ports[i].comNumber);
    EXPECT_EQ(ports[i].stableLink, c.ports[i].stableLink);
    // A choice remembers the link where there is one, and finds the port by
    // either name.
    EXPECT_EQ(ports[i].device(), c.ports[i].stableLink.isEmpty() ? c.ports[i].node : c.ports[i].stableLink);
    EXPECT_TRUE(ports[i].isDevice(ports[i].node));
    EXPECT_TRUE(ports[i].isDevice(ports[i].device()));
    EXPECT_FALSE(ports[i].isDevice(QString()));
    // A saved link is opened as the node it points to now.
    EXPECT_EQ(suite::connection::serialNodeOf(ports[i].device()), ports[i].node);
  }
  // Nothing else is changed: a node, and a link whose node is not there.
  EXPECT_EQ(suite::connection::serialNodeOf(QStringLiteral("/dev/ttyS0")), QStringLiteral("/dev/ttyS0"));
  if (std::none_of(ports.begin(), ports.end(), [](const SerialPortInfo& p) { return p.stableLink == kCh340Link; })) {
    EXPECT_EQ(suite::connection::serialNodeOf(kCh340Link), kCh340Link);
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, SerialPortListMachines, testing::ValuesIn(kMachines),
                         [](const testing::TestParamInfo<MachineCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != '\0'; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
