// quellor-cli check on machines built in a umockdev test bed: each row is a
// machine (its ports, cables and adapters, the user's groups, the udev rules
// installed) and the lines and exit status the check must give for it.
#include "CheckCommand.h"

#include "InstallerAccount.h"
#include "Testbed.h"
#include "UsbDevice.h"
#include "UsbSerialAdapter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <set>

namespace {

using suite::testbed::Testbed;

using suite::testbed::InstallerAccount;
using suite::testbed::kDialout;
using suite::testbed::kLp;
using suite::testbed::kPlugdev;

// A machine under construction: the test bed, the devices behind its nodes and
// the folder that stands for the system's udev rule folders.
struct Machine {
  // The udev records and file tree the check sees; rootDir is the folder that stands for / on this
  // machine.
  Testbed bed;
  QTemporaryDir rules;
  // Owns the plugged cables for the machine's whole lifetime; the kernel-driver row reads the last
  // one's sysPath to hang an interface under it.
  std::vector<std::unique_ptr<suite::testbed::UsbDevice>> usb;

  // Joined to rootDir by plain concatenation, so every caller passes a path that begins with /.
  QString path(const QString& inBed) const { return bed.rootDir() + inBed; }
  // A failed ASSERT here returns only from this helper, not from the test, which is why the test
  // body checks HasFatalFailure after build.
  void own(const QString& node, uid_t owner, gid_t group, mode_t mode) const {
    const QByteArray file = path(node).toLocal8Bit();
    ASSERT_EQ(::chown(file.constData(), owner, group), 0) << node.toStdString();
    ASSERT_EQ(::chmod(file.constData(), mode), 0) << node.toStdString();
  }
  // Makes the parent folders first, since files such as /proc/4242/comm sit in folders that may
  // not exist yet; an existing file is truncated.
  void write(const QString& inBed, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(path(inBed)).path());
    QFile f(path(inBed));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The check treats ppdev as loaded when sys/module/ppdev exists under the bed's root; the rows
  // with and without this call show the difference.
  void loadPpdev() const { QDir(bed.rootDir()).mkpath(QStringLiteral("sys/module/ppdev")); }
  // Adds two records separated by a blank line, the port and its ppdev child. For n = 0 the node
  // is /dev/parport0 with device number 99:0.
  void addParport(int n) {
    bed.add(QStringLiteral("P: /devices/platform/parport_pc.888/parport%1\nE: SUBSYSTEM=parport\n\n"
                           "P: /devices/platform/parport_pc.888/parport%1/ppdev/parport%1\nE: SUBSYSTEM=ppdev\n"
                           "E: DEVNAME=/dev/parport%1\nE: MAJOR=99\nE: MINOR=%1\nN: parport%1\nA: dev=99:%1\n")
                .arg(n)
                .toUtf8());
  }
  // Opening for writing creates an empty file under the rule's name; these rows depend only on the
  // file being present in the rule folder.
  void installCableRule() const {
    QFile f(rules.filePath(QLatin1String(suite::connection::kUsbCableRuleName)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Every cable gets the same manufacturer and product strings, so the check must name cables by
  // their IDs: 0403:6001 is reported as FT232R, 0403:6014 as FT232H and 16c0:05dc as USBasp. An
  // empty serial is reported as having no serial number.
  void plugCable(std::uint16_t vendor, std::uint16_t product, const QString& serial) {
    suite::testbed::UsbIdentity id;
    id.vendor = vendor;
    id.product = product;
    id.manufacturer = QStringLiteral("FTDI");
    id.productName = QStringLiteral("Cable");
    id.serial = serial;
    usb.push_back(std::make_unique<suite::testbed::UsbDevice>(id));
    usb.back()->plugInto(bed);
  }
};

// One row of the parameterized test: build sets up the machine, groups are the groups of the user
// the check runs as, and status is the expected exit status.
struct MachineCase {
  const char* name;
  std::function<void(Machine&)> build;
  std::set<gid_t> groups;
  std::vector<QString> expected;  // lines the output holds, in this order
  int status;
  std::vector<QString> absent = {};  // what no line may mention
};

// Lines shared by several rows; the check must print them word for word, so any change to its
// wording has to be repeated here.
const QString kNoParport = QStringLiteral(
    "Параллельный порт: не найден; модуль ядра ppdev не загружен. Что сделать: sudo modprobe ppdev (чтобы модуль "
    "загружался при каждом запуске: echo ppdev | sudo tee /etc/modules-load.d/ppdev.conf)");
const QString kNoCable = QStringLiteral(
    "USB-кабель программирования: не подключен. Что сделать: подключите кабель FT232R, FT232H или USBasp");
const QString kNoSerial = QStringLiteral(
    "Последовательный порт: не найден. Что сделать: подключите USB-адаптер последовательного порта "
    "(CH340, FT232R, PL2303, CP210x)");
// The simulated route works on every machine, and the test asserts that it appears in every row's
// output.
const QString kSimulated = QStringLiteral(
    "Имитация кабеля и микросхемы (Quellor, quellor-cli): работает: Quellor --simulate, "
    "quellor-cli program ФАЙЛ.tlc --simulate");
// The summary printed when no real route works, which goes with status 1; otherwise the last line
// counts the working routes.
const QString kNothingWorks = QStringLiteral(
    "Ни один способ подключения к прибору не работает; без прибора можно проверить программу в режиме имитации "
    "(--simulate)");
// Advice given when the cable rule is missing. The on-board-port row expects different advice for
// a rule that is installed while the node still belongs to root.
const QString kCableRuleFix = QStringLiteral(
    "Что сделать: установите пакет программы (правило /usr/lib/udev/rules.d/61-quellor-usb-cables.rules) или "
    "скопируйте 61-quellor-usb-cables.rules в /etc/udev/rules.d/, выполните sudo udevadm control --reload-rules && "
    "sudo udevadm trigger и подключите кабель снова");

// Rows run from nothing found at all up to one working route. The bare row expects every not-found
// line, while port without ppdev expects only the module advice, even though the user is in lp.
const MachineCase kMachines[] = {
    {"bare", [](Machine&) {}, {}, {kNoParport, kNoCable, kNoSerial, kSimulated, kNothingWorks}, 1},
    {"port without ppdev", [](Machine& m) { m.addParport(0); }, {kLp},
     {QStringLiteral("Параллельный порт /dev/parport0: модуль ядра ppdev не загружен. Что сделать: sudo modprobe ppdev "
                     "(чтобы модуль загружался при каждом запуске: echo ppdev | sudo tee /etc/modules-load.d/ppdev.conf)"),
      kNothingWorks},
     1},
    {"port of lp, user outside lp",
     [](Machine& m) {
       // The node belongs to root and group lp with mode 0660, and the user is only in dialout, so
       // the line names lp and gives the usermod command.
       m.loadPpdev();
       m.addParport(0);
       m.own(QStringLiteral("/dev/parport0"), 0, kLp, 0660);
     },
     {kDialout},
     {QStringLiteral("Параллельный порт /dev/parport0: нет доступа: /dev/parport0 открыт только группе lp (права 0660), "
                     "пользователь monter не входит в нее. Что сделать: sudo usermod -aG lp $USER, затем выйдите из "
                     "системы и войдите снова"),
      kNothingWorks},
     1},
    {"port of lp, user in lp",
     [](Machine& m) {
       // The same machine with the user in lp: the port works, the status is 0, and the summary
       // counts one route.
       m.loadPpdev();
       m.addParport(0);
       m.own(QStringLiteral("/dev/parport0"), 0, kLp, 0660);
     },
     {kLp},
     {QStringLiteral("Параллельный порт /dev/parport0: работает"),
      QStringLiteral("Работающих способов подключения к прибору: 1")},
     0},
    {"port held by another program",
     [](Machine& m) {
       // Process 4242, named stratum, holds descriptor 5 on /dev/parport0 and the port's active
       // device is ppdev0. The check must name the holder by its comm text without the newline,
       // and by its PID.
       m.loadPpdev();
       m.addParport(0);
       m.own(QStringLiteral("/dev/parport0"), 0, kLp, 0660);
       m.write(QStringLiteral("/proc/sys/dev/parport/parport0/devices/active"), "ppdev0\n");
       m.write(QStringLiteral("/proc/4242/comm"), "stratum\n");
       QDir().mkpath(m.path(QStringLiteral("/proc/4242/fd")));
       ASSERT_EQ(::symlink("/dev/parport0", m.path(QStringLiteral("/proc/4242/fd/5")).toLocal8Bit().constData()), 0);
     },
     {kLp},
     {QStringLiteral("Параллельный порт /dev/parport0: порт занят: его держит stratum (PID 4242). Что сделать: закройте "
                     "stratum (PID 4242)"),
      kNothingWorks},
     1},
    {"USB printer adapter",
     [](Machine& m) {
       // A USB printer controller driven by usblp exposes /dev/usb/lp0. The check names it by its
       // manufacturer and product attributes and reports that it can only print.
       m.bed.add(
           "P: /devices/pci0000:00/0000:00:14.0/usb1/1-3\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n"
           "A: idVendor=067b\nA: idProduct=2305\nA: manufacturer=Prolific Technology Inc.\nA: product=IEEE-1284 Controller\n"
           "A: busnum=1\nA: devnum=4\n\n"
           "P: /devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n"
           "E: DRIVER=usblp\n\n"
           "P: /devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/usbmisc/lp0\nE: SUBSYSTEM=usbmisc\nN: usb/lp0\n");
     },
     {kLp},
     {QStringLiteral("USB-адаптер принтера /dev/usb/lp0 (Prolific Technology Inc. IEEE-1284 Controller): только "
                     "печатает: кабель программирования через него не работает. Что сделать: программируйте через "
                     "USB-кабель FT232R, FT232H или USBasp"),
      kNothingWorks},
     1},
    {"FT232R cable without the udev rule",
     [](Machine& m) {
       // The node stays root:root 0664 and the rule folder is empty, so the message says the rule
       // is missing and adds kCableRuleFix.
       m.plugCable(0x0403, 0x6001, QStringLiteral("A50285BI"));
       m.own(QStringLiteral("/dev/bus/usb/001/002"), 0, 0, 0664);
     },
     {kPlugdev},
     {QStringLiteral("USB-кабель FT232R (0403:6001, серийный номер A50285BI): нет доступа: /dev/bus/usb/001/002 открыт "
                     "только пользователю root (группа root, права 0664); правило udev 61-quellor-usb-cables.rules не "
                     "установлено. ") + kCableRuleFix,
      kNothingWorks},
     1},
    {"USBasp with the udev rule, user outside plugdev",
     [](Machine& m) {
       // The rule is installed and the node belongs to plugdev, but the user is outside plugdev,
       // so the line gives the group advice.
       m.installCableRule();
       m.plugCable(0x16c0, 0x05dc, QString());
       m.own(QStringLiteral("/dev/bus/usb/001/002"), 0, kPlugdev, 0660);
     },
     {kDialout},
     {QStringLiteral("USB-кабель USBasp (16c0:05dc, без серийного номера): нет доступа: /dev/bus/usb/001/002 открыт "
                     "только группе plugdev (права 0660), пользователь monter не входит в нее. Что сделать: sudo "
                     "usermod -aG plugdev $USER, затем выйдите из системы и войдите снова"),
      kNothingWorks},
     1},
    {"FT232H with the udev rule, user in plugdev",
     [](Machine& m) {
       // Rule, group and membership are all in place: the one real route works and the status is
       // 0.
       m.installCableRule();
       m.plugCable(0x0403, 0x6014, QStringLiteral("FT9XK1"));
       m.own(QStringLiteral("/dev/bus/usb/001/002"), 0, kPlugdev, 0660);
     },
     {kPlugdev},
     {QStringLiteral("USB-кабель FT232H (0403:6014, серийный номер FT9XK1): работает"),
      QStringLiteral("Работающих способов подключения к прибору: 1")},
     0},
    {"USBasp held by a kernel driver",
     [](Machine& m) {
       // sysPath begins with /sys while bed.add takes paths from /devices, hence mid(4). The
       // interface 1-2:1.0 under the cable carries DRIVER=usbhid, which the check reports together
       // with the modprobe -r advice.
       m.installCableRule();
       m.plugCable(0x16c0, 0x05dc, QString());
       m.own(QStringLiteral("/dev/bus/usb/001/002"), 0, kPlugdev, 0660);
       const QString device = m.usb.back()->sysPath().mid(4);  // without /sys
       m.bed.add((QStringLiteral("P: %1/1-2:1.0\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: DRIVER=usbhid\n")
                      .arg(device))
                     .toUtf8());
     },
     {kPlugdev},
     {QStringLiteral("USB-кабель USBasp (16c0:05dc, без серийного номера): кабель занят драйвером ядра usbhid. Что "
                     "сделать: sudo modprobe -r usbhid"),
      kNothingWorks},
     1},
    {"CH340 serial adapter, user outside dialout",
     [](Machine& m) {
       // The adapter's node /dev/ttyUSB0 belongs to dialout, and a user only in lp is refused with
       // the dialout advice.
       txemu::addUsbSerialAdapter(m.bed, txemu::kCh340, QString());
       m.own(QStringLiteral("/dev/ttyUSB0"), 0, kDialout, 0660);
     },
     {kLp},
     {QStringLiteral("Последовательный порт /dev/ttyUSB0 (QinHeng Electronics USB Serial): нет доступа: /dev/ttyUSB0 "
                     "открыт только группе dialout (права 0660), пользователь monter не входит в нее. Что сделать: "
                     "sudo usermod -aG dialout $USER, затем выйдите из системы и войдите снова"),
      kNothingWorks},
     1},
    {"CH340 serial adapter, user in dialout",
     [](Machine& m) {
       txemu::addUsbSerialAdapter(m.bed, txemu::kCh340, QString());
       m.own(QStringLiteral("/dev/ttyUSB0"), 0, kDialout, 0660);
     },
     {kDialout},
     {QStringLiteral("Последовательный порт /dev/ttyUSB0 (QinHeng Electronics USB Serial): работает"),
      QStringLiteral("Работающих способов подключения к прибору: 1")},
     0},
    {"on-board port of root only, cable rule not applied",
     [](Machine& m) {
       // Two faults on one machine, and the cable line must come before the serial line. With the
       // rule file present, the FT232R advice is to reload the rules and replug rather than
       // kCableRuleFix; the root-only ttyS0 gets the package advice.
       m.bed.add("P: /devices/platform/serial8250/tty/ttyS0\nE: SUBSYSTEM=tty\nA: type=4\nN: ttyS0\n");
       m.own(QStringLiteral("/dev/ttyS0"), 0, 0, 0600);
       m.installCableRule();
       m.plugCable(0x0403, 0x6001, QStringLiteral("A50285BI"));
       m.own(QStringLiteral("/dev/bus/usb/001/002"), 0, 0, 0664);
     },
     {kDialout, kPlugdev},
     {QStringLiteral("USB-кабель FT232R (0403:6001, серийный номер A50285BI): нет доступа: /dev/bus/usb/001/002 открыт "
                     "только пользователю root (группа root, права 0664). Что сделать: sudo udevadm control "
                     "--reload-rules && sudo udevadm trigger, затем подключите кабель снова"),
      QStringLiteral("Последовательный порт /dev/ttyS0: нет доступа: /dev/ttyS0 открыт только пользователю root (группа "
                     "root, права 0600). Что сделать: установите пакет программы: его правило udev 60-quellor.rules "
                     "открывает последовательные порты группе dialout; после этого sudo usermod -aG dialout $USER, затем "
                     "выйдите из системы и войдите снова"),
      kNothingWorks},
     1},
    {"odd sysfs entries",
     [](Machine& m) {
       // ttyS0: no type file; ttyS1: a type file of a megabyte; ttyS2: a
       // FIFO where the type file should be; ttyS3: no UART (type 0);
       // ttyUSB1: its device link leads nowhere.
       m.bed.add("P: /devices/platform/serial8250/tty/ttyS0\nE: SUBSYSTEM=tty\nN: ttyS0\n\n"
                 "P: /devices/platform/serial8250/tty/ttyS1\nE: SUBSYSTEM=tty\nN: ttyS1\n\n"
                 "P: /devices/platform/serial8250/tty/ttyS2\nE: SUBSYSTEM=tty\nN: ttyS2\n\n"
                 "P: /devices/platform/serial8250/tty/ttyS3\nE: SUBSYSTEM=tty\nA: type=0\nN: ttyS3\n\n"
                 "P: /devices/virtual/tty/ttyUSB1\nE: SUBSYSTEM=tty\nL: device=../../../nowhere/1-9:1.0\n");
       // 1 << 20 is 1048576 bytes of '4', yet ttyS1 must still come out as unknown, so an
       // oversized type file is not taken as a type.
       m.write(QStringLiteral("/sys/devices/platform/serial8250/tty/ttyS1/type"), QByteArray(1 << 20, '4'));
       // Opening a FIFO for reading blocks until a writer opens it, and none ever does here, so
       // this row finishing at all shows the check does not read ttyS2's type as a plain file.
       // ttyS3, with type 0, must not appear in the output at all.
       ASSERT_EQ(::mkfifo(m.path(QStringLiteral("/sys/devices/platform/serial8250/tty/ttyS2/type")).toLocal8Bit().constData(),
                          0644),
                 0);
     },
     {kDialout},
     {QStringLiteral("Последовательный порт /dev/ttyS0: неизвестно, система не сообщает, есть ли за портом микросхема UART"),
      QStringLiteral("Последовательный порт /dev/ttyS1: неизвестно, система не сообщает, есть ли за портом микросхема UART"),
      QStringLiteral("Последовательный порт /dev/ttyS2: неизвестно, система не сообщает, есть ли за портом микросхема UART"),
      QStringLiteral("Последовательный порт /dev/ttyUSB1: неизвестно, система не сообщает, что за устройство за портом"),
      kSimulated, kNothingWorks},
     1,
     {QStringLiteral("/dev/ttyS3")}},
};

class CheckCommandMachines : public testing::TestWithParam<MachineCase> {};

TEST_P(CheckCommandMachines, PrintsTheRoutesAndTheStatus) {
  const MachineCase& c = GetParam();
  Machine machine;
  c.build(machine);
  // The helpers' ASSERTs end only the function they are in, so the body stops here rather than
  // checking a half-built machine.
  if (testing::Test::HasFatalFailure()) return;
  // The check runs as a user whose groups are c.groups; the expected texts call this user monter.
  InstallerAccount user(c.groups);
  // Only the udev rule folders are redirected, to the machine's temporary folder, so
  // installCableRule alone decides whether the cable rule is found.
  suite::connection::CheckPlaces places;
  places.udevRuleDirs = {machine.rules.path()};

  QString outText;
  QString errText;
  QTextStream out(&outText);
  QTextStream err(&errText);
  // With no arguments the check prints text: one line per route, then the summary.
  const int status = quellor::runCheckCommand({}, out, err, user, places);
  out.flush();
  const QStringList lines = outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

  EXPECT_EQ(status, c.status) << outText.toStdString();
  EXPECT_TRUE(errText.isEmpty()) << errText.toStdString();
  // Each expected line is searched for from just past the previous match, so other lines may sit
  // between them but not before them. A missing line leaves from unchanged, so the remaining lines
  // are still checked.
  qsizetype from = 0;
  for (const QString& expected : c.expected) {
    const qsizetype at = lines.indexOf(expected, from);
    EXPECT_GE(at, 0) << "missing or out of order: " << expected.toStdString() << "\nin:\n" << outText.toStdString();
    if (at >= 0) from = at + 1;
  }
  for (const QString& word : c.absent)
    EXPECT_FALSE(outText.contains(word)) << word.toStdString() << " in:\n" << outText.toStdString();
  // Exactly one summary, at the end; the simulated routes are always there.
  EXPECT_TRUE(lines.last() == kNothingWorks || lines.last().startsWith(QStringLiteral("Работающих способов")));
  EXPECT_TRUE(lines.contains(kSimulated));

  // --json says the same: every line's text, and how many real routes work.
  QString jsonText;
  QTextStream jsonOut(&jsonText);
  // The JSON run gets the same user and places and must end with the same status.
  EXPECT_EQ(quellor::runCheckCommand({QStringLiteral("--json")}, jsonOut, err, user, places), c.status);
  jsonOut.flush();
  const QJsonObject root = QJsonDocument::fromJson(jsonText.toUtf8()).object();
  const QJsonArray routes = root.value(QStringLiteral("routes")).toArray();
  // routes holds every line except the summary, so n routes stand beside n + 1 lines. This is an
  // ASSERT because the loop below indexes lines by each route's position.
  ASSERT_EQ(routes.size() + 1, lines.size());
  int working = 0;
  for (qsizetype i = 0; i < routes.size(); ++i) {
    const QJsonObject r = routes.at(i).toObject();
    EXPECT_EQ(r.value(QStringLiteral("text")).toString(), lines.at(i));
    // Only routes in state works are counted, and the simulated route is left out because it works
    // on every machine.
    if (r.value(QStringLiteral("state")).toString() == QLatin1String("works") &&
        r.value(QStringLiteral("kind")).toString() != QLatin1String("simulated"))
      ++working;
  }
  EXPECT_EQ(root.value(QStringLiteral("working")).toInt(), working);
  // The status is 0 exactly when at least one real route works and 1 otherwise, which ties each
  // row's status to the JSON count.
  EXPECT_EQ(working > 0 ? 0 : 1, c.status);
}

// Test names may hold only letters, digits and underscores, so every other character becomes _:
// port of lp, user outside lp gives port_of_lp__user_outside_lp. The cast to unsigned char keeps
// isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Machines, CheckCommandMachines, testing::ValuesIn(kMachines),
                         [](const testing::TestParamInfo<MachineCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != '\0'; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// An option the check does not know ends with status 2 and a message on err that names it, with
// nothing on out; places keeps its default here.
TEST(CheckCommandArguments, AnUnknownOptionIsTheCommandsOwnError) {
  Testbed bed;
  InstallerAccount user({});
  QString outText;
  QString errText;
  QTextStream out(&outText);
  QTextStream err(&errText);
  EXPECT_EQ(quellor::runCheckCommand({QStringLiteral("--jsn")}, out, err, user), 2);
  err.flush();
  EXPECT_TRUE(errText.contains(QStringLiteral("--jsn")));
  EXPECT_TRUE(outText.isEmpty());
}

}  // namespace
