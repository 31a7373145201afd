// The transmitter programmers' real serial-port code (PosixSerialPort over
// termios) against an emulated USB serial adapter: a umockdev test bed with a
// CH340 or FT232R adapter at /dev/ttyUSB0, whose far end a pump connects to
// the programmer-box simulator. A program is started as with
// "--port /dev/ttyUSB0" and runs the road of "Запись" as its window runs it.
#include "EmulatedBox.h"
#include "UsbSerialAdapter.h"

#include "command/WriteRoad.h"
#include "core/ProgressSink.h"
#include "core/PromptService.h"
#include "image/TemplateSource.h"
#include "link/FormFeedback.h"
#include "link/PortSetup.h"
#include "link/ProgrammerConnection.h"
#include "link/SilentAbort.h"
#include "model/ProgramModels.h"
#include "model/TxProgramModel.h"
#include "image/KeyCode.h"
#include "zoneform/ZoneProgramModel.h"
#include "settings/CommonSettings.h"
#include "settings/SettingsLocation.h"
#include "sim/SimulatedChip.h"
#include "variants/TxProgramTable.h"
#include "write/TransmitterWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <thread>
#include <memory>
#include <optional>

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
    line.onDrain = [this] { pump.settle(); };
    line.attach(bed, adapter.devNode);
    pump.start();
  }
  ~AdapterBench() {
    pump.stop();
    line.detach();
  }

  // The adapter pulled out: the far end of the line goes (its master side
  // is closed; the number stays taken, for the test bed to close), the tty
  // node and the USB device leave /dev and sysfs.
  void unplug() {
    const int master = bed.ptyMaster(adapter.devNode);
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(devNull, master);
    ::close(devNull);
    QFile::remove(bed.rootDir() + adapter.devNode);
    bed.remove(adapter.usbDevice);
  }

  const tx::sim::FlashMemory& flash() { return box.chip()->flash(); }

  Testbed bed;
  txemu::UsbSerialAdapter adapter;
  txemu::UsbSerialLine line;
  tx::sim::ProgrammerSimulator box;
  std::shared_ptr<txemu::PassingClock> clock;
  txemu::BoxPump pump;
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
};

// The key a test touches to the box's reader, as its ROM bytes.
const std::array<std::uint8_t, 8> kKeyRom = tx::sim::keyRom(0x01, {0x5A, 0x17, 0x00, 0x42, 0x10, 0x01});

// The program `programId`, started with "--port DEVICE", on a fresh form:
// the port opened, the wait for the programmer (given up after `startTries`
// resets, where the window would stay waiting), key reading started and,
// for a program with a key list, a key touched to the reader and read
// through the port into the list, as the window's idle-time reader takes it;
// then "Запись" with the placeholder template in place (the user says yes to
// writing it). `beforeWrite` runs just before "Запись".
ProgramRun runProgram(const char* programId, const QString& device, AdapterBench* bench,
                      std::shared_ptr<tx::Clock> clock, const std::function<void()>& beforeWrite = {},
                      int startTries = 1) {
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
  int tries = 0;
  run.detected = link.waitForProgrammer([&] { return ++tries >= startTries; });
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
  tx::BuildServices build{prompt, feedback, link};
  run.image = tx::imageForWrite(*model, settings, source, build);
  if (run.image) {
    prompt.queueAnswer(suite::Yes);
    if (tx::placeholderAccepted(prompt, program, *run.image, tx::ImageUse::Chip)) {
      tx::WriteServices services{link, feedback, progress, prompt};
      try {
        run.outcome = tx::writeImage(services, *run.image);
      } catch (const tx::SilentAbort&) {
      }
    }
  }
  for (const QString& text : prompt.texts())
    if (!placeholderQuestion(text)) run.writeMessages << text;
  run.status = feedback.statusText();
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

// Every program writes and verifies its image through the real port on the
// emulated adapter, and the box ends up holding exactly that image. A
// pseudo-terminal has no modem lines: the DTR calls fail, are counted and the
// program goes on; the box, never reset by DTR, answers all the same.
TEST(SerialAdapter, EveryProgramWritesAndVerifiesItsImageThroughTheAdapter) {
  for (const tx::TxProgramInfo& program : tx::txPrograms()) {
    SCOPED_TRACE(program.id);
    const bool ftdi = program.writeMode == tx::WriteMode::Page;
    AdapterBench bench(program.writeMode, ftdi ? txemu::kFt232r : txemu::kCh340,
                       ftdi ? QStringLiteral("A50285BI") : QString());
    const auto t0 = std::chrono::steady_clock::now();
    const ProgramRun run = runProgram(program.id, bench.adapter.devNode, &bench, bench.clock);
    std::fprintf(stderr, "%s %lld ms\n", program.id, (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
    bench.pump.stop();
    EXPECT_TRUE(run.openMessages.isEmpty()) << run.openMessages.join(" | ").toStdString();
    EXPECT_TRUE(run.detected);
    if (program.keyList) EXPECT_EQ(run.keysRead, QStringList{tx::keyTextOfRom(kKeyRom)});
    ASSERT_TRUE(run.image) << run.writeMessages.join(" | ").toStdString();
    EXPECT_EQ(run.outcome, tx::WriteOutcome::Ok);
    EXPECT_EQ(run.status, QStringLiteral("Ok!"));
    EXPECT_TRUE(run.writeMessages.isEmpty()) << run.writeMessages.join(" | ").toStdString();
    EXPECT_TRUE(bench.flash().cells() == run.image->bytes());
    EXPECT_EQ(bench.box.protocolErrors(), 0);
    EXPECT_EQ(bench.box.bytesReceived(), run.stats.bytesSent);
    EXPECT_GT(dtrEvents(bench.box), 0);
    EXPECT_EQ(run.stats.writeFailures + run.stats.dtrFailures + run.stats.purgeFailures +
                  run.stats.inputPurgeFailures + run.stats.drainFailures,
              0);
  }
}

}  // namespace
