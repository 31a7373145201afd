// The transmitter programmers' real serial-port code (PosixSerialPort over
// termios) against an emulated USB serial adapter: a umockdev test bed with a
// CH340 or FT232R adapter at /dev/ttyUSB0, whose far end a pump connects to
// the programmer-box simulator. A program is started as with
// "--port /dev/ttyUSB0" and runs the road of "Запись" as its window runs it.
#include "EmulatedBox.h"
#include "UsbSerialAdapter.h"

#include "WriteRoad.h"
#include "WriteCommand.h"
#include "core/ProgressSink.h"
#include "core/PromptService.h"
#include "KeyCode.h"
#include "TemplateSource.h"
#include "Commands.h"
#include "FormFeedback.h"
#include "PortChoice.h"
#include "PortSetup.h"
#include "ProgrammerConnection.h"
#include "SilentAbort.h"
#include "ProgramModels.h"
#include "TxProgramModel.h"
#include "CommonSettings.h"
#include "SettingsLocation.h"
#include "SimulatedChip.h"
#include "TxProgramTable.h"
#include "TransmitterWriter.h"
#include "ZoneProgramModel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using suite::testbed::Testbed;

// The question before a placeholder template's image goes to a chip.
bool placeholderQuestion(const QString& text) { return text.contains(QStringLiteral(" — заготовка, ")); }
const QString kNoReply = QStringLiteral("Нет отклика от программатора");

// The test bed with one adapter, the box behind it and the pump between.
struct AdapterBench {
  explicit AdapterBench(tx::WriteMode mode, const txemu::UsbSerialChip& chip = txemu::kCh340,
                        const QString& serial = {})
      : adapter(txemu::addUsbSerialAdapter(bed, chip, serial)),
        box(mode),
        clock(std::make_shared<txemu::PassingClock>()),
        pump(bed.ptyMaster(adapter.devNode), box, *clock) {
    clock->settle = [this] { pump.settle(); };
    line.onLines = [this](int lines) { pump.setDtr((lines & TIOCM_DTR) != 0); };
    line.attach(bed, adapter.devNode);
    pump.start();
    // A program that hangs on the port (a read that never returns, as in a
    // tty left in line mode) fails the test instead of stalling it: after
    // the deadline the adapter is pulled out, which ends every wait.
    watchdog = std::thread([this] {
      std::unique_lock lock(watchdogMutex);
      if (!watchdogDone.wait_for(lock, std::chrono::seconds(90), [this] { return finished; })) {
        ADD_FAILURE() << "the program hung on the port";
        line.pullOut();
        const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ::dup2(devNull, bed.ptyMaster(adapter.devNode));  // the line hangs up; the test bed closes the number
        ::close(devNull);
      }
    });
  }
  ~AdapterBench() {
    {
      std::lock_guard lock(watchdogMutex);
      finished = true;
    }
    watchdogDone.notify_all();
    watchdog.join();
    pump.stop();
    line.detach();
  }

  const tx::sim::FlashMemory& flash() { return box.chip()->flash(); }

  Testbed bed;
  txemu::UsbSerialAdapter adapter;
  txemu::UsbSerialLine line;
  tx::sim::ProgrammerSimulator box;
  std::shared_ptr<txemu::PassingClock> clock;
  txemu::BoxPump pump;
  std::mutex watchdogMutex;
  std::condition_variable watchdogDone;
  bool finished = false;
  std::thread watchdog;
};

// What a run of the program showed.
struct ProgramRun {
  QStringList openMessages;  // at start-up, from the port set-up
  bool detected = false;     // the start-up found the box
  std::optional<tx::TxImage> image;
  std::optional<tx::WriteOutcome> outcome;  // nothing: the write was cut short by a silent abort
  QStringList writeMessages;  // from "Запись" on, the placeholder question left out
  QString status;
  tx::LinkStats stats;
  QStringList keysRead;
  bool okShown = false;  // "Ok!" was on the status line at some point
};

// The key a test touches to the box's reader, as its ROM bytes.
const std::array<std::uint8_t, 8> kKeyRom = tx::sim::keyRom(0x01, {0x5A, 0x17, 0x00, 0x42, 0x10, 0x01});

// The program `programId`, started with "--port DEVICE", on a fresh form:
// the port opened, the wait for the programmer (given up after one reset,
// where the window would go on waiting), key reading started and,
// for a program with a key list, a key touched to the reader and read
// through the port into the list, as the window's idle-time reader takes it;
// then "Запись" with the placeholder template in place (the user says yes to
// writing it). `beforeWrite` runs just before "Запись".
ProgramRun runProgram(const char* programId, const QString& device, AdapterBench* bench,
                      std::shared_ptr<tx::Clock> clock, const std::function<void()>& beforeWrite = {}) {
  const tx::TxProgramInfo& program = *tx::findTxProgram(programId);
  QTemporaryDir dir;
  const QString templatePath = dir.filePath(QLatin1String(program.templateFile));
  EXPECT_TRUE(QFile::copy(QStringLiteral(":/transmitter/templates/") + QLatin1String(program.templateFile),
                          templatePath))
      << templatePath.toStdString();
  QFile::setPermissions(templatePath, QFile::ReadOwner | QFile::WriteOwner);

  suite::RecordingPrompt prompt;
  tx::RecordingFeedback feedback;
  suite::NullProgressSink progress;
  const std::unique_ptr<tx::TxProgramModel> model = tx::makeProgramModel(program);
  model->commonSettingsRead(tx::CommonSettings{});
  const tx::LinkOptions options =
      tx::parseLinkOptions({QLatin1String(program.id), QStringLiteral("--port"), device});
  tx::ProgrammerConnection connection(program, options, std::move(clock), prompt, feedback, {});
  tx::ProgrammerLink& link = connection.link();
  ProgramRun run;
  link.setKeyReceiver([&](const QString& key) {
    run.keysRead << key;
    if (auto* zone = dynamic_cast<tx::ZoneProgramModel*>(model.get())) zone->addKey(key);
  });

  connection.open(tx::CommonSettings{}.comPort);
  run.openMessages = prompt.texts();
  run.detected = link.waitForProgrammer([] { return true; });
  if (run.detected && program.keyList) {
    link.StartKeyReading();
    if (bench) {
      bench->pump.settle();  // the user touches the key once the box reads keys
      EXPECT_TRUE(bench->pump.withBox([&](tx::sim::ProgrammerSimulator& box) {
        return box.touchKey(kKeyRom, bench->clock->seconds());
      }));
      // The window's idle-time reader: only bytes that have arrived are read.
      for (int look = 0; look < 2000 && run.keysRead.isEmpty(); ++look) {
        if (connection.port().inputWaiting())
          link.PollKeyByte();
        else
          std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
  }
  if (beforeWrite) beforeWrite();

  prompt.clear();
  const tx::SettingsPlace settings{dir.filePath(QLatin1String(program.settingsFile)), {}, false};
  const tx::TemplateSource source = tx::templateSourceFor(program, dir.path(), dir.path(), connection.simulated());
  tx::WriteServices services{link, feedback, progress, prompt};
  run.image = tx::takeImage(tx::imageForWrite(*model, settings, source), services);
  if (run.image) {
    prompt.queueAnswer(suite::Yes);
    if (tx::placeholderAccepted(prompt, program, *run.image, tx::ImageUse::Chip)) {
      try {
        run.outcome = tx::writeToChip(services, *run.image);
      } catch (const tx::SilentAbort&) {
      }
    }
  }
  for (const QString& text : prompt.texts())
    if (!placeholderQuestion(text)) run.writeMessages << text;
  run.status = feedback.statusText();
  for (const QString& step : feedback.history()) run.okShown = run.okShown || step == QStringLiteral("text:Ok!");
  run.stats = link.stats();
  connection.close();
  return run;
}

// DTR low/high as the box saw them.
int dtrEvents(const tx::sim::ProgrammerSimulator& box) {
  int n = 0;
  for (const tx::sim::LogEntry& e : box.log()) n += e.kind != tx::sim::LogEntry::Command;
  return n;
}

// The box's commands that are answered: each reply it sent, in order.
int repliesSent(const tx::sim::ProgrammerSimulator& box) {
  int n = 0;
  for (const tx::sim::LogEntry& e : box.log())
    n += e.kind == tx::sim::LogEntry::Command &&
         (e.code == tx::cmd::QueryChip || e.code == tx::cmd::ProgramByte || e.code == tx::cmd::ShiftIn);
  return n;
}

// Bytes the program wrote to the byte-mode chip (one ProgramByte each, from
// address 0 after the reset).
int bytesProgrammed(const tx::sim::ProgrammerSimulator& box) {
  int n = 0;
  for (const tx::sim::LogEntry& e : box.log()) n += e.kind == tx::sim::LogEntry::Command && e.code == tx::cmd::ProgramByte;
  return n;
}

QString joined(const QStringList& texts) { return texts.join(QStringLiteral(" | ")); }

struct ProgramCase {
  const char* program;
  const txemu::UsbSerialChip* chip;
  const char* serial;
};

// A program writes and verifies its image through the real port on the
// emulated adapter, and the box ends up holding exactly that image: DTR
// reaches the box through the adapter's driver (the box is reset and boots),
// a key touched to the reader comes through the port into the key list, and
// no port call fails.
void writesThroughTheAdapter(const ProgramCase& c) {
  SCOPED_TRACE(c.program);
  AdapterBench bench(tx::findTxProgram(c.program)->writeMode, *c.chip, QLatin1String(c.serial));
  const ProgramRun run = runProgram(c.program, bench.adapter.devNode, &bench, bench.clock);
  bench.pump.settle();
  bench.pump.stop();
  EXPECT_TRUE(run.openMessages.isEmpty()) << joined(run.openMessages).toStdString();
  EXPECT_TRUE(run.detected);
  if (tx::findTxProgram(c.program)->keyList) { EXPECT_EQ(run.keysRead, QStringList{tx::keyTextOfRom(kKeyRom)}); }
  ASSERT_TRUE(run.image) << joined(run.writeMessages).toStdString();
  EXPECT_EQ(run.outcome, tx::WriteOutcome::Ok);
  EXPECT_EQ(run.status, QStringLiteral("Ok!"));
  EXPECT_TRUE(run.writeMessages.isEmpty()) << joined(run.writeMessages).toStdString();
  EXPECT_TRUE(bench.flash().cells() == run.image->bytes());
  EXPECT_EQ(bench.box.protocolErrors(), 0);
  // A purge drains, then flushes; a pseudo-terminal's drain does not wait
  // for the far end to read, so the flush before a DTR reset can drop the
  // last few bytes the pump had not taken yet. Nothing else is lost.
  EXPECT_LE(bench.box.bytesReceived(), run.stats.bytesSent);
  EXPECT_GT(dtrEvents(bench.box), 0);
  EXPECT_EQ(run.stats.writeFailures + run.stats.dtrFailures + run.stats.purgeFailures +
                run.stats.inputPurgeFailures + run.stats.drainFailures,
            0);
}

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.program; }

class ProgramThroughAdapter : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramThroughAdapter, WritesAndVerifiesItsImage) { writesThroughTheAdapter(GetParam()); }

// One program of each form kind, on both adapters. All three write in byte
// mode (4096 exchanges of one command and its reply); a page-mode write
// makes twice as many port calls and runs in the test below.
INSTANTIATE_TEST_SUITE_P(OneOfEachForm, ProgramThroughAdapter,
                         ::testing::Values(ProgramCase{"txrlk", &txemu::kCh340, ""},              // zone form
                                           ProgramCase{"txrk", &txemu::kFt232r, "A50285BI"},  // panel form
                                           ProgramCase{"txorv", &txemu::kCh340, ""}),          // autotest form
                         [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.program); });

// All twelve, page mode among them, take about a minute through the
// emulated adapter (every read and write of the port crosses umockdev's
// socket to the handler first): run by hand with
// --gtest_also_run_disabled_tests --gtest_filter='*EveryProgram*'.
TEST(SerialAdapter, DISABLED_EveryProgramWritesAndVerifiesItsImageThroughTheAdapter) {
  for (const tx::TxProgramInfo& program : tx::txPrograms())
    writesThroughTheAdapter({program.id, program.writeMode == tx::WriteMode::Page ? &txemu::kFt232r : &txemu::kCh340,
                             program.writeMode == tx::WriteMode::Page ? "A50285BI" : ""});
}

// The adapter as sysfs shows it: the tty's USB device with its identity,
// the node a character device.
TEST(SerialAdapter, TheAdapterIsATtyWithAUsbParentInSysfs) {
  Testbed bed;
  const txemu::UsbSerialAdapter ch340 = txemu::addUsbSerialAdapter(bed, txemu::kCh340, {}, 0);
  const txemu::UsbSerialAdapter ftdi = txemu::addUsbSerialAdapter(bed, txemu::kFt232r, QStringLiteral("A50285BI"), 1);
  const auto attribute = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QStringLiteral("<none>");
  };
  struct Case {
    txemu::UsbSerialAdapter adapter;
    QString node, vendor, product, serial, name;
  };
  const Case cases[] = {
      {ch340, "/dev/ttyUSB0", "1a86", "7523", "<none>", "USB Serial"},
      {ftdi, "/dev/ttyUSB1", "0403", "6001", "A50285BI", "FT232R USB UART"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node.toStdString());
    EXPECT_EQ(c.adapter.devNode, c.node);
    EXPECT_EQ(attribute(c.adapter.usbDevice + "/idVendor"), c.vendor);
    EXPECT_EQ(attribute(c.adapter.usbDevice + "/idProduct"), c.product);
    EXPECT_EQ(attribute(c.adapter.usbDevice + "/serial"), c.serial);
    EXPECT_EQ(attribute(c.adapter.usbDevice + "/product"), c.name);
    EXPECT_TRUE(c.adapter.ttyDevice.startsWith(c.adapter.usbDevice + "/"));
    EXPECT_TRUE(attribute(c.adapter.ttyDevice + "/uevent").contains("SUBSYSTEM=tty"));
    EXPECT_EQ(QFileInfo(c.adapter.ttyDevice + "/subsystem").symLinkTarget().section('/', -1), "tty");
    struct stat st {};
    ASSERT_EQ(::stat(c.node.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(major(st.st_rdev), 188u);  // the kernel's usb-serial major
    EXPECT_EQ(attribute(c.adapter.ttyDevice + "/dev"), QStringLiteral("188:%1").arg(minor(st.st_rdev)));
  }
}

// The main thread without root's right to pass over file permissions, as a
// user's program runs: capabilities are per thread, so only the program's
// calls on this thread are refused. Nothing changes for a user who has no
// such right anyway.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) lowered[cap / 32].effective &= ~(1u << (cap % 32));
    active_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~WithoutPermissionOverride() {
    if (active_) ::syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

constexpr int kBytesIntoWrite = 600;

// What goes wrong between the program and the box: the message the user
// gets, and what the box really received. The program is txorv (byte mode,
// where the box's log says how far the chip got).
struct FaultCase {
  const char* name;
  QString device = {};  // empty: the adapter's
  // The adapter's node has no permission bits for anyone.
  bool locked = false;
  // Runs just before "Запись"; returns how many bytes the box will have
  // received in all, when the case decides it.
  std::function<std::optional<std::uint64_t>(AdapterBench&)> arrange;
  QStringList openMessages = {};
  bool detected = true;
  QStringList writeMessages;
  bool nodeRemains = true;
};

std::optional<std::uint64_t> pullOut(AdapterBench& b) {
  b.pump.settle();
  const std::uint64_t received = b.pump.delivered();
  // Once the box has its bytes, the adapter goes: its node and its USB
  // device leave /dev and sysfs, the program's open port fails.
  b.pump.cutAfter(received + kBytesIntoWrite, [&b] {
    b.line.pullOut();
    QFile::remove(b.bed.rootDir() + b.adapter.devNode);
    b.bed.remove(b.adapter.usbDevice);
  });
  return received + kBytesIntoWrite;
}

std::optional<std::uint64_t> boxFallsSilent(AdapterBench& b) {
  b.pump.settle();
  const std::uint64_t received = b.pump.delivered();
  b.pump.cutAfter(received + kBytesIntoWrite, [] {});
  return received + kBytesIntoWrite;
}

std::function<std::optional<std::uint64_t>(AdapterBench&)> garbled(tx::sim::MalformedKind kind) {
  return [kind](AdapterBench& b) -> std::optional<std::uint64_t> {
    b.pump.withBox([&](tx::sim::ProgrammerSimulator& box) {
      // A reply well into the programming of the chip.
      box.faults().malformedReply = repliesSent(box) + 60;
      box.faults().malformedKind = kind;
      return 0;
    });
    return std::nullopt;
  };
}

std::optional<std::uint64_t> nothingArrives(AdapterBench&) { return 0; }

// The port's set-up messages after a failed open: the open's own ends with
// the connection check's line for the port.
QStringList openFailed(const QString& device, const QString& checkLine) {
  return {device + " Open error\r" + checkLine, "GetCommState error", "SetCommState error", "GetCommTimeOuts error",
          "SetCommTimeOuts error", "Purge error"};
}

const QString kAdapterMissing = QStringLiteral(
    "Последовательный порт /dev/ttyUSB1: нет устройства /dev/ttyUSB1. Что сделать: подключите адаптер или выберите "
    "порт, который есть на этом компьютере (правая кнопка мыши ▸ Настройка ▸ Порт программатора…)");
// The test runs as root without its right to override permissions: the node's
// modes would let root in, the system does not.
const QString kAdapterRefused = QStringLiteral(
    "Последовательный порт /dev/ttyUSB0 (QinHeng Electronics USB Serial): система отказала в доступе к /dev/ttyUSB0. "
    "Что сделать: установите пакет программы: его правило udev 60-quellor.rules открывает последовательные порты "
    "группе dialout; после этого sudo usermod -aG dialout $USER, затем выйдите из системы и войдите снова");

const FaultCase kFaults[] = {
    {.name = "AdapterPulledOutDuringTheWrite", .arrange = pullOut, .writeMessages = {kNoReply}, .nodeRemains = false},
    {.name = "BoxStopsAnsweringDuringTheWrite", .arrange = boxFallsSilent, .writeMessages = {kNoReply}},
    {.name = "ReplyWithItsFirstByteGarbled", .arrange = garbled(tx::sim::MalformedKind::FirstByteBit7Clear),
     .writeMessages = {kNoReply}},
    {.name = "ReplyWithItsDataByteGarbled", .arrange = garbled(tx::sim::MalformedKind::DataByteBit7Set),
     .writeMessages = {kNoReply}},
    {.name = "ReplyCutShortToOneByte", .arrange = garbled(tx::sim::MalformedKind::WithoutData),
     .writeMessages = {kNoReply}},
    {.name = "PortThatIsNotThere", .device = QStringLiteral("/dev/ttyUSB1"), .arrange = nothingArrives,
     .openMessages = openFailed("/dev/ttyUSB1", kAdapterMissing), .detected = false, .writeMessages = {kNoReply}},
    {.name = "PortWithoutAccessRights", .locked = true, .arrange = nothingArrives,
     .openMessages = openFailed("/dev/ttyUSB0", kAdapterRefused), .detected = false, .writeMessages = {kNoReply}},
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FaultOnTheLine : public ::testing::TestWithParam<FaultCase> {};

// Each fault ends with its message and the status "Ошибка!!!"; nothing is
// shown as written, and the chip holds the image only as far as the box got.
TEST_P(FaultOnTheLine, EndsWithItsMessageAndNothingPassesForWritten) {
  const FaultCase& c = GetParam();
  AdapterBench bench(tx::WriteMode::Byte);
  const QByteArray node = bench.adapter.devNode.toLocal8Bit();
  if (c.locked) { ASSERT_EQ(::chmod(node.constData(), 0), 0); }
  std::optional<std::uint64_t> boxReceives;
  ProgramRun run;
  {
    std::optional<WithoutPermissionOverride> user;
    if (c.locked) user.emplace();
    run = runProgram("txorv", c.device.isEmpty() ? bench.adapter.devNode : c.device, &bench, bench.clock,
                     [&] { boxReceives = c.arrange(bench); });
  }
  if (c.locked) ::chmod(node.constData(), 0600);
  bench.pump.settle();
  bench.pump.stop();
  EXPECT_EQ(run.openMessages, c.openMessages);
  EXPECT_EQ(run.detected, c.detected);
  ASSERT_TRUE(run.image);
  EXPECT_EQ(run.writeMessages, c.writeMessages);
  EXPECT_EQ(run.status, QStringLiteral("Ошибка!!!"));
  EXPECT_NE(run.outcome, tx::WriteOutcome::Ok);
  EXPECT_FALSE(run.okShown);
  if (boxReceives) { EXPECT_EQ(bench.box.bytesReceived(), *boxReceives); }
  // The chip holds the image up to where the box got, and nothing after.
  const int programmed = bytesProgrammed(bench.box);
  EXPECT_LT(programmed, tx::TxImage::kSize);
  const auto& cells = bench.flash().cells();
  for (int a = 0; a < tx::TxImage::kSize; ++a) {
    const std::uint8_t expected = a < programmed ? (*run.image)[a] : std::uint8_t{0xFF};
    if (cells[static_cast<std::size_t>(a)] != expected) {
      ADD_FAILURE() << "chip address " << a << " of " << programmed << " programmed";
      break;
    }
  }
  EXPECT_EQ(QFileInfo::exists(bench.adapter.devNode), c.nodeRemains);
  EXPECT_EQ(QFileInfo::exists(bench.adapter.usbDevice), c.nodeRemains);
}

INSTANTIATE_TEST_SUITE_P(Table, FaultOnTheLine, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// "Порт программатора…" on a machine with the adapter and no on-board port:
// the saved COM1 is offered first as missing, the adapter by name with udev's
// stable link; once it is chosen the connection opens it through the link at
// once, and the wait for the programmer finds the box on it.
TEST(SerialAdapter, TheAdapterChosenByNameIsOpenedThroughItsLinkAndTheBoxAnswers) {
  const tx::TxProgramInfo& program = *tx::findTxProgram("txrvkex");
  AdapterBench bench(program.writeMode);
  const QString link = QStringLiteral("/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0");
  ASSERT_TRUE(QDir().mkpath(bench.bed.rootDir() + QStringLiteral("/dev/serial/by-id")));
  ASSERT_EQ(::symlink("../../ttyUSB0", (bench.bed.rootDir() + link).toLocal8Bit().constData()), 0);

  suite::RecordingPrompt prompt;
  tx::RecordingFeedback feedback;
  tx::ProgrammerConnection connection(program, tx::LinkOptions{}, bench.clock, prompt, feedback, {});
  const tx::CommonSettings saved;  // a fresh settings file: COM1
  connection.open(saved.comPort, saved.portDevice);
  EXPECT_EQ(prompt.texts().value(0), QStringLiteral("COM1 Open error"));

  const std::vector<tx::PortChoiceItem> items = tx::portChoiceItems(suite::connection::listSerialPorts(), saved);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, QStringLiteral("COM1 (/dev/ttyS0) — не найден"));
  EXPECT_TRUE(items[0].missing);
  EXPECT_EQ(items[1].text, QStringLiteral("QinHeng Electronics USB Serial (/dev/ttyUSB0)"));
  const std::optional<tx::CommonSettings> chosen = tx::withPortChoice(saved, items[1]);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->portDevice, link);

  prompt.clear();
  connection.reopen(chosen->comPort, chosen->portDevice);
  EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'|').toStdString();
  EXPECT_EQ(connection.portLabel(), link);
  EXPECT_TRUE(connection.link().waitForProgrammer([] { return true; }));
}

}  // namespace
