// The check's line that ends a failed open's message, on machines built in a
// umockdev test bed: each row is a machine, the node the program tried, the
// system's error, and the line (or none) the user is shown.
#include "RouteAdvice.h"

#include "InstallerAccount.h"
#include "Testbed.h"
#include "UsbDevice.h"
#include "UsbSerialAdapter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

using suite::connection::RouteKind;
using suite::testbed::kDialout;
using suite::testbed::kLp;
using suite::testbed::kPlugdev;

struct Machine {
  suite::testbed::Testbed bed;
  QTemporaryDir rules;
  std::unique_ptr<suite::testbed::UsbDevice> cable;

  QString path(const QString& inBed) const { return bed.rootDir() + inBed; }
  void own(const QString& node, gid_t group, mode_t mode) const {
    const QByteArray file = path(node).toLocal8Bit();
    ASSERT_EQ(::chown(file.constData(), 0, group), 0);
    ASSERT_EQ(::chmod(file.constData(), mode), 0);
  }
  void addParport() {
    QDir(bed.rootDir()).mkpath(QStringLiteral("sys/module/ppdev"));
    bed.add("P: /devices/platform/parport_pc.888/parport0\nE: SUBSYSTEM=parport\n\n"
            "P: /devices/platform/parport_pc.888/parport0/ppdev/parport0\nE: SUBSYSTEM=ppdev\n"
            "E: DEVNAME=/dev/parport0\nE: MAJOR=99\nE: MINOR=0\nN: parport0\nA: dev=99:0\n");
  }
  void addCh340() { txemu::addUsbSerialAdapter(bed, txemu::kCh340, QString()); }
  void plugFt232r() {
    suite::testbed::UsbIdentity id;
    id.vendor = 0x0403;
    id.product = 0x6001;
    id.manufacturer = QStringLiteral("FTDI");
    id.productName = QStringLiteral("Cable");
    id.serial = QStringLiteral("A50285BI");
    cable = std::make_unique<suite::testbed::UsbDevice>(id);
    cable->plugInto(bed);
  }
};

const QString kNotInDialout = QStringLiteral(
    "Последовательный порт /dev/ttyUSB0 (QinHeng Electronics USB Serial): нет доступа: /dev/ttyUSB0 открыт только "
    "группе dialout (права 0660), пользователь monter не входит в нее. Что сделать: sudo usermod -aG dialout $USER, "
    "затем выйдите из системы и войдите снова");

struct AdviceCase {
  const char* name;
  std::function<void(Machine&)> build;
  RouteKind kind;
  QString node;
  int error;
  QString expected;  // empty: nothing is added to the program's message
};

const AdviceCase kCases[] = {
    {"serial adapter of dialout, user outside",
     [](Machine& m) {
       m.addCh340();
       m.own(QStringLiteral("/dev/ttyUSB0"), kDialout, 0660);
     },
     RouteKind::SerialPort, QStringLiteral("/dev/ttyUSB0"), EACCES, kNotInDialout},
    {"the system refuses a port the user may open",
     [](Machine& m) {
       m.addCh340();
       m.own(QStringLiteral("/dev/ttyUSB0"), kPlugdev, 0660);  // the user is in plugdev
     },
     RouteKind::SerialPort, QStringLiteral("/dev/ttyUSB0"), EPERM,
     QStringLiteral("Последовательный порт /dev/ttyUSB0 (QinHeng Electronics USB Serial): система отказала в доступе к "
                    "/dev/ttyUSB0. Что сделать: установите пакет программы: его правило udev 60-quellor.rules открывает "
                    "последовательные порты группе dialout; после этого sudo usermod -aG dialout $USER, затем выйдите из "
                    "системы и войдите снова")},
    {"a port that is not there",
     [](Machine&) {}, RouteKind::SerialPort, QStringLiteral("/dev/ttyS2"), ENOENT,
     QStringLiteral("Последовательный порт /dev/ttyS2: нет устройства /dev/ttyS2. Что сделать: подключите адаптер или "
                    "выберите порт, который есть на этом компьютере (правая кнопка мыши ▸ Настройка ▸ Порт "
                    "программатора…)")},
    {"a port another program holds",
     [](Machine& m) {
       m.addCh340();
       m.own(QStringLiteral("/dev/ttyUSB0"), kDialout, 0660);
     },
     RouteKind::SerialPort, QStringLiteral("/dev/ttyUSB0"), EBUSY,
     QStringLiteral("Последовательный порт /dev/ttyUSB0 (QinHeng Electronics USB Serial): порт занят другой программой. "
                    "Что сделать: закройте программу, которая работает с портом (например, другой программатор или "
                    "терминал)")},
    {"an error the check cannot explain",
     [](Machine& m) { m.addCh340(); }, RouteKind::SerialPort, QStringLiteral("/dev/ttyUSB0"), EIO, QString()},
    {"a parallel port of lp, user outside",
     [](Machine& m) {
       m.addParport();
       m.own(QStringLiteral("/dev/parport0"), kLp, 0660);
     },
     RouteKind::ParallelPort, QStringLiteral("/dev/parport0"), EACCES,
     QStringLiteral("Параллельный порт /dev/parport0: нет доступа: /dev/parport0 открыт только группе lp (права 0660), "
                    "пользователь monter не входит в нее. Что сделать: sudo usermod -aG lp $USER, затем выйдите из "
                    "системы и войдите снова")},
    {"a parallel port gone while ppdev is loaded",
     [](Machine& m) { m.addParport(); }, RouteKind::ParallelPort, QStringLiteral("/dev/parport1"), ENODEV,
     QStringLiteral("Параллельный порт /dev/parport1: нет устройства /dev/parport1. Что сделать: проверьте, что адаптер "
                    "параллельного порта подключен, и выберите порт, который есть (Настройка ▸ Конфигурация)")},
    {"a parallel port without ppdev",
     [](Machine&) {}, RouteKind::ParallelPort, QStringLiteral("/dev/parport0"), ENOENT,
     QStringLiteral("Параллельный порт /dev/parport0: модуль ядра ppdev не загружен. Что сделать: sudo modprobe ppdev "
                    "(чтобы модуль загружался при каждом запуске: echo ppdev | sudo tee /etc/modules-load.d/ppdev.conf)")},
    {"a parallel port held by a printer driver",
     [](Machine& m) { m.addParport(); }, RouteKind::ParallelPort, QStringLiteral("/dev/parport0"), EBUSY,
     QStringLiteral("Параллельный порт /dev/parport0: порт занят другой программой или драйвером принтера. Что сделать: "
                    "закройте программу, которая работает с портом, или выгрузите драйвер принтера: sudo modprobe -r lp")},
};

void PrintTo(const AdviceCase& c, std::ostream* os) { *os << c.name; }

class RouteAdviceMachines : public testing::TestWithParam<AdviceCase> {};

TEST_P(RouteAdviceMachines, EndsTheMessageWithTheCheckLine) {
  const AdviceCase& c = GetParam();
  Machine machine;
  c.build(machine);
  if (testing::Test::HasFatalFailure()) return;
  const suite::testbed::InstallerAccount user({kPlugdev});
  EXPECT_EQ(suite::connection::routeAdvice(c.kind, c.node, c.error, user).toStdString(), c.expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Table, RouteAdviceMachines, testing::ValuesIn(kCases));

// The USB cables: the lines of those that do not work, or that none is there.
TEST(UsbCableAdvice, NamesTheCablesThatDoNotWorkOrThatNoneIsPluggedIn) {
  const suite::testbed::InstallerAccount outside({kDialout});
  const suite::testbed::InstallerAccount inside({kPlugdev});
  {
    Machine bare;
    suite::connection::CheckPlaces places;
    places.udevRuleDirs = {bare.rules.path()};
    EXPECT_EQ(suite::connection::usbCableAdvice(outside, places),
              QStringLiteral("USB-кабель программирования: не подключен. Что сделать: подключите кабель FT232R, "
                             "FT232H или USBasp"));
  }
  Machine machine;
  machine.plugFt232r();
  machine.own(QStringLiteral("/dev/bus/usb/001/002"), kPlugdev, 0660);
  QFile rule(machine.rules.filePath(QLatin1String(suite::connection::kUsbCableRuleName)));
  ASSERT_TRUE(rule.open(QIODevice::WriteOnly));
  suite::connection::CheckPlaces places;
  places.udevRuleDirs = {machine.rules.path()};
  EXPECT_EQ(suite::connection::usbCableAdvice(outside, places),
            QStringLiteral("USB-кабель FT232R (0403:6001, серийный номер A50285BI): нет доступа: /dev/bus/usb/001/002 "
                           "открыт только группе plugdev (права 0660), пользователь monter не входит в нее. Что сделать: "
                           "sudo usermod -aG plugdev $USER, затем выйдите из системы и войдите снова"));
  EXPECT_EQ(suite::connection::usbCableAdvice(inside, places), QString()) << "a cable that works adds nothing";
}

}  // namespace
