// Timing: the virtual clock, the clock measurement with its priorities, the
// real delay's edge case and the clock figure of the status bar.
#include "CpuSpeed.h"
#include "Priority.h"
#include "RealClock.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <stdexcept>

namespace quellor::isp {
namespace {

TEST(VirtualClock, DelaysAdvanceByTheTicksAskedForAndAreRecorded) {
  VirtualClock clock(500.0);
  EXPECT_DOUBLE_EQ(clock.MeasureCpuMHz(), 500.0);
  clock.DelayMicroseconds(0, 550.0);
  EXPECT_EQ(clock.ReadTimeStamp(), 0);
  clock.DelayMicroseconds(1500, 550.0);  // 825000 ticks at 500 per microsecond: 1650 us
  EXPECT_EQ(clock.ReadTimeStamp(), 825000);
  EXPECT_EQ(clock.nowNanoseconds(), 1'650'000);
  int pumped = 0;
  clock.Sleep(500, [&] { ++pumped; });
  EXPECT_EQ(clock.nowNanoseconds(), 501'650'000);
  EXPECT_EQ(pumped, 1);
  ASSERT_EQ(clock.events().size(), 4u);
  EXPECT_EQ(clock.events()[0].kind, ClockEvent::Kind::Measure);
  EXPECT_EQ(clock.events()[2].amount, 1500u);
  EXPECT_EQ(clock.events()[3].kind, ClockEvent::Kind::Sleep);
  EXPECT_EQ(clock.delayedMicroseconds(), 1500u);
  EXPECT_EQ(clock.delayCount(), 2u);
  EXPECT_EQ(clock.sleptMilliseconds(), 500u);
}

TEST(VirtualClock, ShortDelaysAreCountedButNotKept) {
  VirtualClock clock;
  clock.setRecordingMinimum(11);
  clock.DelayMicroseconds(1, 1100.0);
  clock.DelayMicroseconds(20000, 1100.0);
  ASSERT_EQ(clock.events().size(), 1u);
  EXPECT_EQ(clock.events()[0].amount, 20000u);
  EXPECT_EQ(clock.delayCount(), 2u);
}

TEST(RealDelay, ZeroReturnsAtOnce) {
  const std::int64_t before = ReadTimeStamp();
  DelayMicroseconds(0, 3000.0);
  EXPECT_GE(ReadTimeStamp(), before);
}

// Ticks that move 1 ms per reading; the counter 2500 per reading.
class SteppingSource final : public CalibrationSource {
 public:
  std::int64_t tickCountMs() override {
    if (failAt && ticks_ == failAt) throw std::runtime_error("tick source failed");
    return ticks_++;
  }
  std::int64_t timeStamp() override { return stamps_ += 2'500'000; }
  std::int64_t failAt = 0;

 private:
  std::int64_t ticks_ = 1;
  std::int64_t stamps_ = 0;
};

class RecordingPriority final : public PriorityControl {
 public:
  SchedulingState current() override { return state; }
  void raise() override {
    log.push_back("raise");
    state = {-20, 1, 99};
  }
  void restore(const SchedulingState& s) override {
    log.push_back("restore");
    state = s;
  }
  SchedulingState state{7, 0, 0};
  std::vector<std::string> log;
};

TEST(MeasureCpuMHz, CountsTheCounterOverJustOverOneSecondAndRestoresPriorities) {
  SteppingSource source;
  RecordingPriority priority;
  const double mhz = MeasureCpuMHz(source, priority);
  EXPECT_DOUBLE_EQ(mhz, 2.5);  // c0 and c1 one reading apart
  EXPECT_EQ(priority.log, (std::vector<std::string>{"raise", "restore"}));
  EXPECT_EQ(priority.state.nice, 7) << "a priority that was not the normal one comes back";
}

TEST(MeasureCpuMHz, RestoresPrioritiesWhenTheMeasurementFails) {
  SteppingSource source;
  source.failAt = 300;
  RecordingPriority priority;
  EXPECT_THROW(MeasureCpuMHz(source, priority), std::runtime_error);
  EXPECT_EQ(priority.log, (std::vector<std::string>{"raise", "restore"}));
  EXPECT_EQ(priority.state.nice, 7);
}

TEST(HostPriority, RaisedPriorityPutsTheNiceValueAndPolicyBack) {
  PriorityControl& host = hostPriorityControl();
  const int originalNice = getpriority(PRIO_PROCESS, 0);
  ASSERT_EQ(setpriority(PRIO_PROCESS, 0, originalNice + 2), 0);  // a lower priority is always allowed
  const SchedulingState before = host.current();
  { const RaisedPriority raised(host); }
  const SchedulingState after = host.current();
  EXPECT_EQ(after.nice, before.nice);
  EXPECT_EQ(after.policy, before.policy);
  EXPECT_EQ(after.priority, before.priority);
  setpriority(PRIO_PROCESS, 0, originalNice);  // back where it was, where allowed
}

TEST(CpuFigure, TwoDecimalsLocaleSeparatorAndUnit) {
  EXPECT_EQ(formatCpuMHz(800.0, QLocale::c()), QStringLiteral("800.00 МГц"));
  EXPECT_EQ(formatCpuMHz(2394.4567, QLocale::c()), QStringLiteral("2394.46 МГц"));
  EXPECT_EQ(formatCpuMHz(800.0, QLocale(QLocale::Russian)), QStringLiteral("800,00 МГц"));
}

}  // namespace
}  // namespace quellor::isp
