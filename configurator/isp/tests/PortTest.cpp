// The ppdev side: ports found, base addresses, access and driver problems,
// the claim and release of a port, failing calls, and the pin map against a
// model of the three port registers.
#include "FakePpdev.h"
#include "IspTestSupport.h"
#include "LptPortSetting.h"
#include "PinMap.h"
#include "PortError.h"
#include "PpdevPortKit.h"
#include "VirtualClock.h"
#include "VirtualPort.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellor::isp::test {
namespace {

void touch(const QString& path, const QByteArray& content = {}) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// A /dev, /proc and /sys of our own.
struct PpdevWorld {
  QTemporaryDir dir;
  FakePpdev calls;
  PpdevPaths paths{dir.filePath(QStringLiteral("dev")), dir.filePath(QStringLiteral("proc")),
                   dir.filePath(QStringLiteral("sys/module/ppdev"))};

  void addPort(int n, const QByteArray& baseAddr) {
    touch(QDir(paths.devices).filePath(QStringLiteral("parport%1").arg(n)));
    if (!baseAddr.isNull()) touch(QDir(paths.proc).filePath(QStringLiteral("parport%1/base-addr").arg(n)), baseAddr);
  }
  QString device(int n) const { return QDir(paths.devices).filePath(QStringLiteral("parport%1").arg(n)); }
};

TEST(PpdevKit, FindsThePortsInNumericOrderWithTheirBaseAddresses) {
  PpdevWorld w;
  w.addPort(10, "956\t0\n");
  w.addPort(1, "632\t1656\n");
  w.addPort(0, "888\t1912\n");
  w.addPort(2, QByteArray());  // no base address known
  touch(QDir(w.paths.devices).filePath(QStringLiteral("lp0")));
  PpdevPortKit kit(w.paths, w.calls);

  ASSERT_TRUE(kit.OpenTVicPort());
  EXPECT_TRUE(kit.IsDriverOpened());
  EXPECT_EQ(kit.GetLPTNumPorts(), 4);
  EXPECT_EQ(kit.ports(), (QStringList{w.device(0), w.device(1), w.device(2), w.device(10)}));
  EXPECT_EQ(LptPortSetting::portItems(kit),
            (QStringList{QStringLiteral("Порт 0378H"), QStringLiteral("Порт 0278H"), QStringLiteral("Порт 0000H"),
                         QStringLiteral("Порт 03BCH")}));
  EXPECT_EQ(kit.GetLPTBasePort(), 0x3BC) << "the kit is left pointing at the last port";
  EXPECT_EQ(w.calls.count(PPCLAIM), 0) << "listing ports claims none";
  EXPECT_EQ(w.calls.opened.size(), w.calls.closed.size()) << "the access check closes what it opens";
}

TEST(PpdevKit, NoAccessNoDriverAndNoPortAnswerAsTheStartUpNeeds) {
  {
    PpdevWorld w;
    w.addPort(0, "888");
    w.calls.openErrors[w.device(0).toStdString()] = EACCES;
    PpdevPortKit kit(w.paths, w.calls);
    EXPECT_FALSE(kit.OpenTVicPort());
    EXPECT_FALSE(kit.IsDriverOpened());
    EXPECT_EQ(kit.GetLPTNumPorts(), 0);
    EXPECT_TRUE(kit.driverProblem().contains(w.device(0))) << kit.driverProblem().toStdString();
    EXPECT_TRUE(kit.driverProblem().contains(QStringLiteral("группу"))) << kit.driverProblem().toStdString();
  }
  {
    PpdevWorld w;  // no devices, no ppdev module
    PpdevPortKit kit(w.paths, w.calls);
    EXPECT_FALSE(kit.OpenTVicPort());
    EXPECT_TRUE(kit.driverProblem().contains(QStringLiteral("modprobe ppdev")));
  }
  {
    PpdevWorld w;  // ppdev loaded on a machine without a parallel port
    QDir().mkpath(w.paths.module);
    PpdevPortKit kit(w.paths, w.calls);
    EXPECT_TRUE(kit.OpenTVicPort());
    EXPECT_EQ(kit.GetLPTNumPorts(), 0);
    EXPECT_TRUE(kit.driverProblem().isEmpty());
    EXPECT_THROW(kit.SetLPTNumber(1), PortError);
    EXPECT_THROW(kit.SetPin(2, true), PortError);
  }
}

TEST(PpdevKit, ClaimsExclusivelyOnFirstUseAndReleasesOnSwitchAndClose) {
  PpdevWorld w;
  w.addPort(0, "888");
  w.addPort(1, "632");
  PpdevPortKit kit(w.paths, w.calls);
  ASSERT_TRUE(kit.OpenTVicPort());
  w.calls.requests.clear();

  kit.SetLPTNumber(1);
  kit.LPTInit();
  ASSERT_GE(w.calls.requests.size(), 3u);
  EXPECT_EQ(w.calls.requests[0], PPEXCL);
  EXPECT_EQ(w.calls.requests[1], PPCLAIM);
  EXPECT_EQ(w.calls.requests[2], PPDATADIR);
  EXPECT_EQ(w.calls.direction, 0) << "the data lines drive the cable";
  EXPECT_EQ(w.calls.opened.back(), w.device(0).toStdString());

  kit.SetLPTNumber(2);
  EXPECT_EQ(w.calls.count(PPRELEASE), 1);
  kit.SetPin(2, true);
  EXPECT_EQ(w.calls.opened.back(), w.device(1).toStdString());
  EXPECT_EQ(w.calls.count(PPCLAIM), 2);

  kit.CloseTVicPort();
  kit.CloseTVicPort();
  EXPECT_EQ(w.calls.count(PPRELEASE), 2) << "closing twice releases once";
  EXPECT_FALSE(kit.IsDriverOpened());
}

TEST(PpdevKit, EveryFailedCallRaisesAPortError) {
  PpdevWorld w;
  w.addPort(0, "888");
  PpdevPortKit kit(w.paths, w.calls);
  ASSERT_TRUE(kit.OpenTVicPort());
  kit.LPTInit();

  w.calls.failRequest = PPWDATA;
  try {
    kit.SetPin(6, true);
    FAIL() << "no error raised";
  } catch (const PortError& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ошибка обмена с LPT портом"))) << e.what();
    EXPECT_TRUE(e.message().contains(w.device(0)));
    EXPECT_TRUE(e.message().contains(QStringLiteral("PPWDATA")));
  }
  w.calls.failRequest = PPRSTATUS;
  EXPECT_THROW(kit.GetPin(10), PortError);
  w.calls.failRequest = PPWCONTROL;
  EXPECT_THROW(kit.SetPin(1, true), PortError);
  w.calls.failRequest = 0;
  const std::size_t opens = w.calls.opened.size();
  EXPECT_NO_THROW(kit.SetPin(6, true));
  EXPECT_EQ(w.calls.opened.size(), opens + 1) << "after a failure the port is opened and claimed afresh";
  EXPECT_EQ(w.calls.closed.size(), w.calls.opened.size() - 1) << "the failed one was closed";
}

TEST(PpdevKit, AFailedClaimClosesTheDeviceAndReportsIt) {
  PpdevWorld w;
  w.addPort(0, "888");
  PpdevPortKit kit(w.paths, w.calls);
  ASSERT_TRUE(kit.OpenTVicPort());
  w.calls.failRequest = PPCLAIM;
  w.calls.failErrno = EBUSY;
  w.calls.closed.clear();
  EXPECT_THROW(kit.LPTInit(), PortError);
  EXPECT_EQ(w.calls.closed.size(), 1u);
  EXPECT_EQ(w.calls.count(PPRELEASE), 0) << "nothing to release";
}

TEST(PpdevKit, BaseAddressText) {
  const std::pair<const char*, std::uint16_t> table[] = {
      {"888\t1912\n", 0x378}, {"632", 0x278}, {"0x3bc 0", 0x3BC}, {"", 0}, {"none", 0}, {"70000", 0},
  };
  for (const auto& [text, value] : table) EXPECT_EQ(parseBaseAddress(text), value) << text;
}

// Pin levels at the connector against raw register bits: the data pins
// straight, pins 1, 14 and 17 of the control register and pin 11 of the
// status register inverted by the port hardware.
TEST(PinMap, OutputPinsSetTheRightRegisterBit) {
  struct Case {
    int pin;
    bool control;  // else data
    int bit;
    bool inverted;
  };
  const Case cases[] = {
      {1, true, 0, true},   {2, false, 0, false}, {3, false, 1, false}, {4, false, 2, false},
      {5, false, 3, false}, {6, false, 4, false}, {7, false, 5, false}, {8, false, 6, false},
      {9, false, 7, false}, {14, true, 1, true},  {16, true, 2, false}, {17, true, 3, true},
  };
  PpdevWorld w;
  w.addPort(0, "888");
  PpdevPortKit kit(w.paths, w.calls);
  ASSERT_TRUE(kit.OpenTVicPort());
  kit.LPTInit();
  for (const Case& c : cases) {
    for (const bool level : {true, false}) {
      kit.SetPin(static_cast<std::uint8_t>(c.pin), level);
      const std::uint8_t reg = c.control ? w.calls.control : w.calls.data;
      EXPECT_EQ(((reg >> c.bit) & 1) != 0, level != c.inverted) << "pin " << c.pin << " level " << level;
      EXPECT_EQ(kit.GetPin(static_cast<std::uint8_t>(c.pin)), level) << "pin " << c.pin << " reads back";
    }
  }
}

TEST(PinMap, InputPinsReadTheRightStatusBit) {
  struct Case {
    int pin;
    int bit;
    bool inverted;
  };
  const Case cases[] = {{10, 6, false}, {11, 7, true}, {12, 5, false}, {13, 4, false}, {15, 3, false}};
  PpdevWorld w;
  w.addPort(0, "888");
  PpdevPortKit kit(w.paths, w.calls);
  ASSERT_TRUE(kit.OpenTVicPort());
  for (const Case& c : cases) {
    for (const bool bit : {true, false}) {
      w.calls.status = bit ? static_cast<std::uint8_t>(1u << c.bit) : static_cast<std::uint8_t>(~(1u << c.bit));
      EXPECT_EQ(kit.GetPin(static_cast<std::uint8_t>(c.pin)), bit != c.inverted) << "pin " << c.pin;
    }
    EXPECT_THROW(kit.SetPin(static_cast<std::uint8_t>(c.pin), true), std::invalid_argument) << "pin " << c.pin;
  }
  EXPECT_THROW(kit.GetPin(0), std::out_of_range);
  EXPECT_THROW(kit.GetPin(18), std::out_of_range);
}

TEST(PinMap, DataPinsAreWrittenFromTheShadowAsAWholeByte) {
  PpdevWorld w;
  w.addPort(0, "888");
  PpdevPortKit kit(w.paths, w.calls);
  ASSERT_TRUE(kit.OpenTVicPort());
  w.calls.data = 0x81;  // lines as found
  kit.LPTInit();
  EXPECT_EQ(w.calls.control, LptPins::kControlAtRest);
  EXPECT_EQ(w.calls.data, 0x81) << "initialising keeps the data lines";
  const int reads = w.calls.count(PPRDATA);
  kit.SetPin(6, true);
  kit.SetPin(9, false);
  kit.SetPin(2, false);
  EXPECT_EQ(w.calls.data, 0x10);
  EXPECT_EQ(w.calls.count(PPRDATA), reads) << "writes need no read of the data register";
  EXPECT_EQ(w.calls.count(PPWDATA), 3);
}

// The virtual port's registers follow the same hardware: status bits from
// the cable's loop-back and the chip's MISO, BUSY inverted.
TEST(VirtualPortRegisters, StatusFollowsTheCableAndMiso) {
  for (const bool cable : {true, false}) {
    VirtualClock clock;
    VirtualPort port(clock);
    port.setCablePresent(cable);
    for (int data = 0; data < 256; data += 3) {
      port.writeData(static_cast<std::uint8_t>(data));
      const std::uint8_t fast = port.readStatus();
      port.stickPin(13, true);  // the level it has anyway; takes the general path
      EXPECT_EQ(port.readStatus(), fast) << data;
      port.releasePin(13);
      LptPins pins(port);
      EXPECT_EQ(pins.getPin(11), cable ? (data & 1) != 0 : true) << data;
      EXPECT_EQ(pins.getPin(12), cable ? (data & 2) != 0 : true) << data;
      EXPECT_TRUE(pins.getPin(10)) << "no chip: MISO floats high";
    }
  }
}

TEST(PinMap, TableCoversPinsOneToSeventeenOnce) {
  for (int pin = kFirstPin; pin <= kLastPin; ++pin) EXPECT_EQ(pinSpec(pin).pin, pin);
  int inverted = 0;
  for (const PinSpec& spec : pinTable()) inverted += spec.inverted;
  EXPECT_EQ(inverted, 4);
}

}  // namespace
}  // namespace quellor::isp::test
