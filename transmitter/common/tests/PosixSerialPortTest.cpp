#include "PortSetup.h"
#include "PosixSerialPort.h"
#include "ProgrammerLink.h"
#include "ProgrammerSimulator.h"

#include "TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <pty.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

struct Pty {
  Pty() {
    char name[128] = {};
    ok = ::openpty(&master, &slave, name, nullptr, nullptr) == 0;
    device = QString::fromLocal8Bit(name);
  }
  ~Pty() {
    if (ok) {
      ::close(master);
      ::close(slave);
    }
  }
  bool ok = false;
  int master = -1;
  int slave = -1;
  QString device;
};

TEST(PosixSerialPort, APseudoTerminalWorksAsAPortWithoutDtr) {
  Pty pty;
  ASSERT_TRUE(pty.ok);
  tx::PosixSerialPort port;
  EXPECT_TRUE(port.open(pty.device).empty());
  EXPECT_TRUE(port.isOpen());
  EXPECT_FALSE(port.setDtr(true));  // no DTR line: reported, not fatal
  const std::uint8_t out[] = {0xC3, 0x25};
  ASSERT_TRUE(port.write(out, 2));
  std::uint8_t got[2] = {};
  ASSERT_EQ(::read(pty.master, got, 2), 2);
  EXPECT_EQ(got[0], 0xC3);
  EXPECT_EQ(got[1], 0x25);
  EXPECT_FALSE(port.inputWaiting());
  const std::uint8_t in = 0xF5;
  ASSERT_EQ(::write(pty.master, &in, 1), 1);
  pollfd readable{pty.slave, POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, 1000), 1);
  EXPECT_TRUE(port.inputWaiting());
  EXPECT_EQ(port.readByte(), 0xF5);
  EXPECT_FALSE(port.inputWaiting());
  EXPECT_FALSE(port.readByte());  // nothing there: the read gives up
  // The port is taken exclusively.
  tx::PosixSerialPort second;
  const auto failed = second.open(pty.device);
  ASSERT_FALSE(failed.empty());
  EXPECT_EQ(failed.front(), tx::PortSetupStep::Open);
  // A port that did not open never has input, so nobody waits on it.
  EXPECT_FALSE(second.inputWaiting());
}

// The system's tty calls, recorded in order on their way through.
class RecordingTty final : public tx::TtyControl {
 public:
  bool drain(int fd) override {
    calls << QStringLiteral("drain");
    return tx::systemTtyControl().drain(fd);
  }
  bool flush(int fd, Queue queue) override {
    calls << (queue == Queue::Input ? QStringLiteral("flush input") : QStringLiteral("flush both"));
    return tx::systemTtyControl().flush(fd, queue);
  }
  bool setLine(int fd, Line line, bool high) override {
    calls << QStringLiteral("%1 %2").arg(line == Line::Dtr ? "DTR" : "RTS", high ? "high" : "low");
    return tx::systemTtyControl().setLine(fd, line, high);
  }
  QStringList calls;
};

// Linux raises DTR and RTS when a tty opens. RTS goes low again before
// anything is sent; DTR is left for the reset sequence to drive.
TEST(PosixSerialPort, OpeningDropsRtsAndLeavesDtrToTheReset) {
  Pty pty;
  ASSERT_TRUE(pty.ok);
  RecordingTty tty;
  tx::PosixSerialPort port(tty);
  // No RTS on a pseudo-terminal: that failure is no set-up step of its own.
  EXPECT_TRUE(port.open(pty.device).empty());
  EXPECT_EQ(tty.calls, (QStringList{"RTS low", "drain", "flush both"}));
}

// What each call does to the queues and lines, in order. A purge sends what
// was written before it drops anything: the kernel only buffers a write, and
// a flush at once would lose commands the box has not received.
TEST(PosixSerialPort, PurgeDrainsBeforeFlushingAndTheInputPurgeLeavesTheOutput) {
  struct Case {
    const char* name;
    std::function<bool(tx::PosixSerialPort&)> call;
    QStringList calls;
  };
  const Case cases[] = {
      {"purge", [](tx::PosixSerialPort& p) { return p.purge(); }, {"drain", "flush both"}},
      {"input purge", [](tx::PosixSerialPort& p) { return p.purgeInput(); }, {"flush input"}},
      {"drain", [](tx::PosixSerialPort& p) { return p.drain(); }, {"drain"}},
      {"DTR low", [](tx::PosixSerialPort& p) { return !p.setDtr(false); }, {"DTR low"}},
      {"DTR high", [](tx::PosixSerialPort& p) { return !p.setDtr(true); }, {"DTR high"}},
  };
  for (const Case& c : cases) {
    Pty pty;
    ASSERT_TRUE(pty.ok);
    RecordingTty tty;
    tx::PosixSerialPort port(tty);
    ASSERT_TRUE(port.open(pty.device).empty());
    const std::uint8_t command[] = {0xC6, 0x73};
    ASSERT_TRUE(port.write(command, 2));
    tty.calls.clear();
    EXPECT_TRUE(c.call(port)) << c.name;  // a pseudo-terminal has no DTR: setDtr says so
    EXPECT_EQ(tty.calls, c.calls) << c.name;
  }
  // A port that did not open makes no calls at all.
  RecordingTty tty;
  tx::PosixSerialPort closed(tty);
  EXPECT_FALSE(closed.purge());
  EXPECT_FALSE(closed.purgeInput());
  EXPECT_FALSE(closed.drain());
  EXPECT_FALSE(closed.setDtr(true));
  EXPECT_TRUE(tty.calls.isEmpty());
}

// The input purge drops what has arrived and keeps what was written.
TEST(PosixSerialPort, AnInputPurgeDropsArrivedBytesOnly) {
  Pty pty;
  ASSERT_TRUE(pty.ok);
  tx::PosixSerialPort port;
  ASSERT_TRUE(port.open(pty.device).empty());
  const std::uint8_t stale[] = {0xC0, 0x00};
  ASSERT_EQ(::write(pty.master, stale, 2), 2);
  pollfd readable{pty.slave, POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, 1000), 1);
  const std::uint8_t command = 0xF5;
  ASSERT_TRUE(port.write(&command, 1));
  EXPECT_TRUE(port.purgeInput());
  EXPECT_FALSE(port.inputWaiting());
  std::uint8_t got = 0;
  ASSERT_EQ(::read(pty.master, &got, 1), 1);
  EXPECT_EQ(got, 0xF5);
}

TEST(PortSetup, EveryFailedStepShowsItsMessageAndStartUpGoesOn) {
  suite::RecordingPrompt prompt;
  tx::PosixSerialPort port;
  ASSERT_FALSE(QFileInfo::exists(tx::comPortDevice(200)));
  tx::openProgrammerPort(port, 200, {}, prompt);
  // The open's message ends with the connection check's line for the port.
  EXPECT_EQ(prompt.texts(),
            (QStringList{"COM200 Open error\rПоследовательный порт /dev/ttyS199: нет устройства /dev/ttyS199. Что "
                         "сделать: подключите адаптер или выберите порт, который есть на этом компьютере (правая "
                         "кнопка мыши ▸ Настройка ▸ Порт программатора…)",
                         "GetCommState error", "SetCommState error", "GetCommTimeOuts error", "SetCommTimeOuts error",
                         "Purge error"}));
  EXPECT_EQ(prompt.shown()[0].buttons, suite::Ok);
  EXPECT_FALSE(port.readByte());
  prompt.clear();
  tx::openProgrammerPort(port, 1, QStringLiteral("/dev/no-such-tty"), prompt);
  EXPECT_TRUE(prompt.texts().front().startsWith(QStringLiteral("/dev/no-such-tty Open error\rПоследовательный порт "
                                                                "/dev/no-such-tty: нет устройства")))
      << prompt.texts().front().toStdString();
}

TEST(PortSetup, ComPortNumbersAndCommandLine) {
  EXPECT_EQ(tx::comPortDevice(1), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(tx::comPortDevice(4), QStringLiteral("/dev/ttyS3"));
  struct Case {
    QStringList args;
    QString device;
    bool simulate;
    bool error;
  };
  const Case cases[] = {
      {{"txrvkex"}, {}, false, false},
      {{"txrvkex", "--port", "/dev/ttyUSB0"}, "/dev/ttyUSB0", false, false},
      {{"txrvkex", "--port=/dev/ttyACM1", "--simulate"}, "/dev/ttyACM1", true, false},
      {{"txrvkex", "--simulate"}, {}, true, false},
      {{"txrvkex", "--port"}, {}, false, true},
      {{"txrvkex", "--port="}, {}, false, true},
  };
  for (const Case& c : cases) {
    const tx::LinkOptions o = tx::parseLinkOptions(c.args);
    EXPECT_EQ(o.portDevice, c.device) << c.args.join(' ').toStdString();
    EXPECT_EQ(o.simulate, c.simulate);
    EXPECT_EQ(!o.error.isEmpty(), c.error);
  }
}

// The real port side end to end: the link on the slave side of a
// pseudo-terminal, the simulated box serving the master side from a thread.
// Runs in real time (one reset, about 1.5 s).
TEST(PosixSerialPort, LinkDetectsTheSimulatedBoxThroughAPseudoTerminal) {
  Pty pty;
  ASSERT_TRUE(pty.ok);
  std::atomic<bool> stop{false};
  std::thread box([&] {
    tx::SteadyClock clock;
    tx::sim::ProgrammerSimulator sim(tx::WriteMode::Page);
    while (!stop) {
      pollfd p{pty.master, POLLIN, 0};
      if (::poll(&p, 1, 5) > 0 && (p.revents & POLLIN)) {
        std::uint8_t buf[64];
        const ssize_t n = ::read(pty.master, buf, sizeof buf);
        if (n > 0) sim.receive(buf, static_cast<std::size_t>(n), clock.seconds());
      }
      while (auto b = sim.takeByte(clock.seconds())) {
        const std::uint8_t byte = *b;
        if (::write(pty.master, &byte, 1) != 1) break;
      }
    }
  });
  tx::PosixSerialPort port;
  ASSERT_TRUE(port.open(pty.device).empty());
  tx::SteadyClock clock;
  suite::RecordingPrompt prompt;
  tx::NullFeedback feedback;
  tx::ProgrammerLink link(port, clock, prompt, feedback, {}, {});
  const bool detected = link.ResetProgrammer(false);
  stop = true;
  box.join();
  EXPECT_TRUE(detected);
  EXPECT_EQ(link.replyByte(), 0xC0);
  EXPECT_EQ(link.stats().dtrFailures, 2);
  EXPECT_TRUE(prompt.shown().empty());
}

}  // namespace
