// The files quellor-cli reads and writes: a new configuration never ends up
// mixed with a file that took its name meanwhile, no output is written over
// an input, the simulator's contents are read as every other input, and the
// instruction trace is written whole, or streamed to a FIFO's reader.
#include "QuellorCli.h"

#include "CliRunner.h"
#include "DeviceTestSupport.h"
#include "SmallFilesystem.h"
#include "core/AtomicFile.h"
#include "widgets/ProductInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quellor {
namespace {

// The program's images; asking for the first one makes `winner` appear at
// `path`, as a second run that took the name while this one worked leaves it.
class RacingImages final : public FactoryImageStore {
 public:
  // Wraps the placeholder images and, on the first lookup only, writes winner at path. The run
  // therefore finds a file at its output name that was not there when it started.
  RacingImages(QString path, QByteArray winner) : path_(std::move(path)), winner_(std::move(winner)) {}
  std::optional<FactoryImage> find(const QString& name) const override {
    if (!raced_) {
      raced_ = true;
      test::writeFile(path_, winner_);
    }
    return images_.find(name);
  }

 private:
  const FirmwareImageStore images_{{}, true};
  QString path_;
  QByteArray winner_;
  // mutable because find is const; the flag keeps later lookups from writing the file again.
  mutable bool raced_ = false;
};

struct CommandFiles : ::testing::Test, test::CliRunner {
  // Works as CliRunner::run does but takes the image store as an argument, so a RacingImages store
  // can be passed in.
  int runWith(const FactoryImageStore& store, const QStringList& args) {
    out.clear();
    err.clear();
    QTextStream o(&out), e(&err);
    const int status = QuellorCli(o, e, store).run(args);
    o.flush();
    e.flush();
    return status;
  }
  // A configuration programmed into a simulated chip whose memory is left in
  // dir/chip, for reading back.
  QStringList programmedChip(const char* model) {
    const QString file = create(model, QStringLiteral("programmed.tlc"));
    EXPECT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"),
                   path(QStringLiteral("chip"))}),
              0)
        << err.toStdString();
    return {QStringLiteral("--chip-image"), path(QStringLiteral("chip/flash.bin")), QStringLiteral("--chip-eep"),
            path(QStringLiteral("chip/eeprom.bin"))};
  }
  int program(const QString& file, const QString& trace) {
    return run({QStringLiteral("program"), file, QStringLiteral("--simulate-fast"), QStringLiteral("--trace"), trace});
  }
};

TEST_F(CommandFiles, ARunThatLostTheNameToAnotherLeavesTheOtherFileAndFails) {
  // winner is a complete TKRM configuration, a class that neither racing run creates, so any write
  // over it would show in its bytes.
  const QByteArray winner = test::readFile(create("TKRM", QStringLiteral("winner.tlc")));
  const QStringList chip = programmedChip("TOrvino");
  const struct {
    const char* why;
    QStringList args;
  } runs[] = {
      {"new", {QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o")}},
      {"read", QStringList{QStringLiteral("read"), QStringLiteral("TOrvino"), QStringLiteral("--simulate-fast")} + chip +
                   QStringList{QStringLiteral("-o")}},
  };
  // new and read both save a configuration. Each must fail with status 1, end err with the notice
  // that the file appeared and was not overwritten, and leave winner's bytes in place.
  for (const auto& r : runs) {
    const QString output = path(QStringLiteral("%1.tlc").arg(QLatin1String(r.why)));
    const RacingImages images(output, winner);
    EXPECT_EQ(runWith(images, r.args + QStringList{output}), 1) << r.why << ": " << out.toStdString();
    EXPECT_TRUE(err.endsWith(QStringLiteral("Файл %1 появился, пока создавалась конфигурация, и не перезаписан.\n")
                                 .arg(output)))
        << r.why << ": " << err.toStdString();
    EXPECT_EQ(test::readFile(output), winner) << r.why;
  }
  // Hidden names are listed too, and filter keeps any name that contains .tmp.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")), QStringList{})
      << "no temporary file is left behind";
}

// Each case points an output at an input: the same path, a path through sub/.., a symbolic link, a
// hard link, or the chip image named again as the --raw output. All must end with status 2.
TEST_F(CommandFiles, NoOutputIsWrittenOverAnInput) {
  const QString config = create("TVX500P001", QStringLiteral("c.tlc"));
  const QByteArray before = test::readFile(config);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  ASSERT_TRUE(QFile::link(config, path(QStringLiteral("link.txt"))));
  const QByteArray hard = QFile::encodeName(path(QStringLiteral("hard.txt")));
  // A hard link is the same file under another name, with no link to follow, so comparing paths,
  // even resolved ones, would not catch it.
  ASSERT_EQ(::link(QFile::encodeName(config).constData(), hard.constData()), 0);
  const QString rom = path(QStringLiteral("rom.bin"));
  test::writeFile(rom, QByteArray(64, '\x5A'));
  const QString viaDots = path(QStringLiteral("sub/../c.tlc"));
  const QStringList cases[] = {
      {QStringLiteral("export"), config, QStringLiteral("--rom"), config},
      {QStringLiteral("export"), config, QStringLiteral("--rom"), path(QStringLiteral("r.hex")), QStringLiteral("--eep"),
       viaDots},
      {QStringLiteral("export"), config, QStringLiteral("--rom"), path(QStringLiteral("link.txt"))},
      {QStringLiteral("report"), config, QStringLiteral("-o"), path(QStringLiteral("link.txt"))},
      {QStringLiteral("report"), config, QStringLiteral("-o"), path(QStringLiteral("hard.txt"))},
      {QStringLiteral("program"), config, QStringLiteral("--simulate-fast"), QStringLiteral("--trace"), viaDots},
      {QStringLiteral("read"), QStringLiteral("TKRM"), QStringLiteral("-o"), path(QStringLiteral("n.tlc")),
       QStringLiteral("--simulate-fast"), QStringLiteral("--chip-image=") + rom, QStringLiteral("--raw"), rom},
  };
  for (const QStringList& args : cases) {
    EXPECT_EQ(run(args), 2) << args.join(u' ').toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("указывает на входной файл"))) << err.toStdString();
  }
  // Nothing was created or changed: both inputs keep their bytes, and neither r.hex, whose --eep
  // partner was refused, nor n.tlc exists.
  EXPECT_EQ(test::readFile(config), before);
  EXPECT_EQ(test::readFile(rom), QByteArray(64, '\x5A'));
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("r.hex"))));
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("n.tlc"))));
}

TEST_F(CommandFiles, TheSimulatedChipsContentsComeOnlyFromRegularFiles) {
  const QString fifo = path(QStringLiteral("rom.fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // A device node has no size to check; a FIFO without a writer never ends.
  for (const QString& contents : {QStringLiteral("/dev/null"), fifo}) {
    const QString output = path(QStringLiteral("back.tlc"));
    EXPECT_EQ(run({QStringLiteral("read"), QStringLiteral("TKRM"), QStringLiteral("-o"), output,
                   QStringLiteral("--simulate-fast"), QStringLiteral("--chip-image"), contents}),
              2)
        << contents.toStdString();
    EXPECT_TRUE(err.contains(suite::notRegularFileReason())) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
  }
}

TEST_F(CommandFiles, ATraceIntoAFifoSaysTheRunWaitsForItsReader) {
  const QString config = create("TTarsel", QStringLiteral("t.tlc"));
  const QString fifo = path(QStringLiteral("trace.fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  std::string received;
  // Opening the FIFO for reading blocks until a writer opens it. The loop then reads until end of
  // file, retries reads cut short by a signal and stops on any other error.
  std::thread reader([&] {
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;)
      if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
      else if (errno != EINTR) break;
    ::close(fd);
  });
  const int status = program(config, fifo);
  // Should the run have ended without opening the FIFO, this lets the
  // reader's open return, so that the test ends with a failure, not a hang.
  if (const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0)
    ::close(writer);
  reader.join();
  EXPECT_EQ(status, 0) << err.toStdString();
  // The notice must be the first text on err, printed before the run waits for the FIFO's reader.
  EXPECT_TRUE(err.startsWith(
      QStringLiteral("Трасса пишется в канал %1: программирование начнется, когда его откроют для чтения.\n").arg(fifo)))
      << err.toStdString();
  // rfind from position 0 returning 0 tests that the text starts with the prefix: the reader must
  // receive the trace from its first instruction.
  EXPECT_EQ(received.rfind("ProgrammingEnable ", 0), 0u) << received.substr(0, 80);
}

// Replaces the write call for the test: every call fails with ENOSPC, the error of a full disk,
// and writes nothing.
ssize_t diskFull(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(CommandFiles, ATraceThatCannotBeWrittenLeavesNoFileAndSaysWhy) {
  const QString config = create("TTarsel", QStringLiteral("t.tlc"));
  // A real full filesystem where this process may mount one.
  suite::test::SmallFilesystem disk(64);
  // Where no filesystem can be mounted, this part is skipped and only the injected fault below is
  // tested.
  if (disk.mounted()) {
    const QString trace = disk.path(QStringLiteral("trace.txt"));
    disk.fill();
    // A full disk must give status 1 and a message naming the file and the lack of space, and must
    // leave no partial trace.
    EXPECT_EQ(program(config, trace), 1);
    EXPECT_TRUE(err.endsWith(QStringLiteral("Не удалось записать файл %1: нет места на диске\n").arg(trace)))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(trace));
  }
  // The same fault injected at the write call, wherever the test runs.
  const QString trace = path(QStringLiteral("trace.txt"));
  // The real call is restored straight after the run and before any expectation, so later tests
  // write through it again.
  suite::setWriteCallForTesting(diskFull);
  const int status = program(config, trace);
  suite::setWriteCallForTesting(nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(err.endsWith(QStringLiteral("Не удалось записать файл %1: нет места на диске\n").arg(trace)))
      << err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(trace));
}

// --version must start with quellor-cli, the product version and a dash, and --help must list
// --cable with its argument, --version and --help.
TEST_F(CommandFiles, VersionAndHelpAnswerAsTheOtherPrograms) {
  EXPECT_EQ(run({QStringLiteral("--version")}), 0) << err.toStdString();
  EXPECT_TRUE(out.startsWith(QStringLiteral("quellor-cli %1 — ").arg(kProductVersion))) << out.toStdString();
  EXPECT_EQ(run({QStringLiteral("--help")}), 0);
  for (const char* option : {"--cable КАБЕЛЬ", "--version", "--help"})
    EXPECT_TRUE(out.contains(QString::fromUtf8(option))) << option;
}

}  // namespace
}  // namespace quellor
