// TSPI: bit order and clocking of the bytes, and the port claim with its
// countdown and wait rules.
#include "CableWiring.h"
#include "CpuSpeed.h"
#include "IspTestSupport.h"
#include "ProgrammingTexts.h"
#include "RealClock.h"
#include "SPI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quellor::isp::test {
namespace {

using K = TraceEvent::Kind;

TEST(Spi, WriteByteSendsMostSignificantBitFirstOnRisingEdges) {
  IspWorld world;
  TSPI spi(world.environment());
  spi.HalfPeriod = 1;
  world.clearTrace();
  spi.WriteByte(0xAC);

  std::vector<int> mosiAtRisingEdge;
  bool mosi = false;
  int halfPeriods = 0;
  for (const TraceEvent& e : world.trace) {
    if (e.kind == K::SetPin && e.value == 7) mosi = e.level;
    if (e.kind == K::SetPin && e.value == 6 && e.level) mosiAtRisingEdge.push_back(mosi ? 1 : 0);
    if (e.kind == K::Delay && e.value == 1) ++halfPeriods;
  }
  EXPECT_EQ(mosiAtRisingEdge, (std::vector<int>{1, 0, 1, 0, 1, 1, 0, 0}));
  EXPECT_EQ(halfPeriods, 16);
  EXPECT_FALSE(world.kit.port().pinLevel(6)) << "SCK rests low after the byte";
  EXPECT_EQ(world.tokens(), QStringLiteral("AC"));
}

TEST(Spi, ReadByteSamplesMisoAfterTheRisingEdge) {
  for (const bool level : {true, false}) {
    IspWorld world;
    TSPI spi(world.environment());
    spi.HalfPeriod = 1;
    world.kit.port().stickPin(10, level);
    EXPECT_EQ(spi.ReadByte(), level ? 0xFF : 0x00);
    EXPECT_FALSE(world.kit.port().pinLevel(6));
  }
}

TEST(Spi, ReadByteLeavesMosiAsTheLastWrittenBit) {
  IspWorld world;
  TSPI spi(world.environment());
  spi.WriteByte(0x01);
  spi.ReadByte();
  EXPECT_TRUE(world.kit.port().pinLevel(7));
}

// The real counter with a fixed clock figure, so that no test measures it.
class FixedFigureClock final : public Clock {
 public:
  std::int64_t ReadTimeStamp() override { return real_.ReadTimeStamp(); }
  double MeasureCpuMHz() override { return 1000.0; }
  void DelayMicroseconds(std::uint32_t us, double speed) override { real_.DelayMicroseconds(us, speed); }
  void DelayMicrosecondsSince(std::int64_t since, std::uint32_t us, double speed) override {
    real_.DelayMicrosecondsSince(since, us, speed);
  }
  void Sleep(std::uint32_t ms, const suite::EventPump& pump) override { real_.Sleep(ms, pump); }
  std::int64_t nowNanoseconds() override { return real_.nowNanoseconds(); }

 private:
  RealClock real_{1000.0};
};

// Notes the real counter once each line change has been made.
struct StampedEdge {
  std::uint8_t pin;
  bool level;
  std::int64_t at;
};

class StampingPortKit final : public PortKit {
 public:
  explicit StampingPortKit(PortKit& inner) : inner_(inner) {}
  bool OpenTVicPort() override { return inner_.OpenTVicPort(); }
  void CloseTVicPort() override { inner_.CloseTVicPort(); }
  bool IsDriverOpened() const override { return inner_.IsDriverOpened(); }
  std::uint16_t GetLPTNumPorts() override { return inner_.GetLPTNumPorts(); }
  void SetLPTNumber(std::uint16_t number) override { inner_.SetLPTNumber(number); }
  std::uint16_t GetLPTBasePort() override { return inner_.GetLPTBasePort(); }
  void LPTInit() override { inner_.LPTInit(); }
  bool GetPin(std::uint8_t pin) override { return inner_.GetPin(pin); }
  void SetPin(std::uint8_t pin, bool level) override {
    inner_.SetPin(pin, level);
    edges.push_back({pin, level, ReadTimeStamp()});
  }
  bool isSimulated() const override { return inner_.isSimulated(); }
  std::vector<StampedEdge> edges;

 private:
  PortKit& inner_;
};

// The half-periods are counted from the line change before them, on the
// real counter: however the calls around a wait are timed, each SCK edge
// comes at least a half-period after the change it follows (MOSI before a
// rising edge, the rising edge before a falling one, in a read also the
// falling edge before the next rising one).
TEST(SpiTiming, EachClockEdgeComesAHalfPeriodAfterTheChangeBeforeIt) {
  IspWorld world;
  StampingPortKit port(world.kit);
  FixedFigureClock clock;
  TSPI spi(IspEnvironment{port, clock, &world.prompt, world.pump, &world.label, &world.claim});
  spi.HalfPeriod = 3;
  const auto ticks = static_cast<std::int64_t>(std::llround(3 * spi.ClockSpeed));
  // Every SCK edge after `from` against the change just before it.
  const auto spacedByHalfPeriods = [&](std::size_t from) {
    std::size_t checked = 0;
    for (std::size_t i = from + 1; i < port.edges.size(); ++i) {
      if (port.edges[i].pin != cable::kSck) continue;
      EXPECT_GE(port.edges[i].at - port.edges[i - 1].at, ticks) << "edge " << i;
      ++checked;
    }
    return checked;
  };

  spi.WriteByte(0xAC);
  EXPECT_EQ(spacedByHalfPeriods(0), 16u) << "8 rising and 8 falling edges";
  const std::size_t readFrom = port.edges.size();
  spi.ReadByte();
  EXPECT_EQ(spacedByHalfPeriods(readFrom), 15u) << "every edge of the read after its first";
}

TEST(SpiClaim, FirstClaimCountsDownSevenSecondsAndLaterClaimsDoNot) {
  IspWorld world;
  world.claim.released = false;
  RecordingProgress progress;
  ProcessLabel label(&progress);
  label.setText(QStringLiteral("Программирование"));
  IspEnvironment env = world.environment();
  env.label = &label;

  TSPI spi(env);
  world.clearTrace();
  EXPECT_EQ(spi.ClaimPort(1), 0);
  EXPECT_TRUE(world.claim.released);
  EXPECT_EQ(world.clock.sleptMilliseconds(), 7000u);
  QStringList expected = {QStringLiteral("Программирование")};
  for (int n = 99; n >= 92; --n) expected << QStringLiteral("Ожидаем освобождения порта: %1").arg(n);
  expected << QStringLiteral("Программирование");
  EXPECT_EQ(progress.texts, expected);
  EXPECT_GE(world.pumps, 8) << "the window is serviced while waiting";
  EXPECT_TRUE(world.prompt.shown().empty());

  TSPI second(env);
  EXPECT_EQ(second.ClaimPort(1), 0);
  EXPECT_EQ(world.clock.sleptMilliseconds(), 7000u) << "a second claim does not wait";
}

TEST(SpiClaim, LeavesPins4To6LowAndCarriesTheResetLevelOver) {
  for (const bool reset : {true, false}) {
    IspWorld world;
    world.claim.released = false;
    TSPI spi(world.environment());
    for (std::uint8_t pin = 2; pin <= 9; ++pin) world.kit.SetPin(pin, true);
    world.kit.SetPin(9, reset);
    world.clearTrace();
    ASSERT_EQ(spi.ClaimPort(1), 0);
    const VirtualPort& port = world.kit.port();
    EXPECT_FALSE(port.pinLevel(4));
    EXPECT_FALSE(port.pinLevel(5));
    EXPECT_FALSE(port.pinLevel(6));
    EXPECT_EQ(port.pinLevel(9), reset);
    EXPECT_TRUE(world.tokens().endsWith(QStringLiteral("P5=0 P4=0 RST%1 SCK0").arg(reset ? 1 : 0)))
        << world.tokens().toStdString();
    EXPECT_EQ(world.traced.selected, std::vector<std::uint16_t>{1});
  }
}

TEST(SpiClaim, ChecksTheLinesEverySevenSeconds) {
  IspWorld world;
  world.claim.released = false;
  world.kit.port().holdDataLinesHighUntil(10'000'000'000);  // released after 10 s
  TSPI spi(world.environment());
  EXPECT_EQ(spi.ClaimPort(1), 0);
  EXPECT_EQ(world.clock.sleptMilliseconds(), 14000u);
}

TEST(SpiClaim, GivesUpAfter99SecondsWhenTheLinesStayHigh) {
  IspWorld world;
  world.claim.released = false;
  RecordingProgress progress;
  ProcessLabel label(&progress);
  IspEnvironment env = world.environment();
  env.label = &label;
  world.kit.port().holdDataLinesHighUntil(std::numeric_limits<std::int64_t>::max());
  TSPI spi(env);
  EXPECT_EQ(spi.ClaimPort(1), -1);
  EXPECT_EQ(world.clock.sleptMilliseconds(), 99000u);
  EXPECT_EQ(world.prompt.texts(), QStringList{text::kPortWaitError});
  EXPECT_EQ(world.prompt.shown().front().type, suite::MessageType::Error);
  EXPECT_EQ(progress.texts.back(), QStringLiteral("Ожидаем освобождения порта: 1")) << "the label keeps its last text";
  EXPECT_FALSE(world.claim.released) << "the next run waits again";
}

TEST(SpiClaim, OpensTheDriverOrSaysItCannot) {
  IspWorld world;
  TSPI spi(world.environment());
  world.kit.CloseTVicPort();
  EXPECT_EQ(spi.ClaimPort(1), 0) << "a closed kit is opened again";
  EXPECT_TRUE(world.kit.IsDriverOpened());

  world.kit.CloseTVicPort();
  world.kit.setDriverMissing(true);
  EXPECT_EQ(spi.ClaimPort(1), -1);
  EXPECT_EQ(world.prompt.texts(), QStringList{QStringLiteral("Ошибка открытия LPT порта\r")});
}

TEST(SpiClaim, AnErrorOfThePortGivesMinusTwoWithoutAMessage) {
  IspWorld world;
  TSPI spi(world.environment());
  world.kit.port().failAfter(0);
  EXPECT_EQ(spi.ClaimPort(1), -2);
  EXPECT_TRUE(world.prompt.shown().empty());

  IspWorld other;
  TSPI spi2(other.environment());
  EXPECT_EQ(spi2.ClaimPort(2), -2) << "a port that does not exist";
}

}  // namespace
}  // namespace quellor::isp::test
