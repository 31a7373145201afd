#include "link/PortSetup.h"
#include "link/PosixSerialPort.h"
#include "link/ProgrammerLink.h"
#include "sim/ProgrammerSimulator.h"

#include "TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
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

TEST(PortSetup, EveryFailedStepShowsItsMessageAndStartUpGoesOn) {
  suite::RecordingPrompt prompt;
  tx::PosixSerialPort port;
  ASSERT_FALSE(QFileInfo::exists(tx::comPortDevice(200)));
  tx::openProgrammerPort(port, 200, {}, prompt);
  EXPECT_EQ(prompt.texts(), (QStringList{"COM200 Open error", "GetCommState error", "SetCommState error",
                                         "GetCommTimeOuts error", "SetCommTimeOuts error", "Purge error"}));
  EXPECT_EQ(prompt.shown()[0].buttons, suite::Ok);
  EXPECT_FALSE(port.readByte());
  prompt.clear();
  tx::openProgrammerPort(port, 1, QStringLiteral("/dev/no-such-tty"), prompt);
  EXPECT_EQ(prompt.texts().front(), QStringLiteral("/dev/no-such-tty Open error"));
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
