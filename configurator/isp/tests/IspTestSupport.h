#pragma once
// Shared fixtures of the programming tests: a trace of every pin call and
// wait (recorded by decorators around the port kit and the clock) decoded
// into readable tokens, recorders for the window's progress and view, and a
// world of virtual port, virtual clock and prompt.
#include "Clock.h"
#include "IspEnvironment.h"
#include "PortKit.h"
#include "ProgrammingView.h"
#include "VirtualClock.h"
#include "VirtualPortKit.h"

#include "core/ProgressSink.h"
#include "core/PromptService.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quellor::isp::test {

struct TraceEvent {
  enum class Kind { SetPin, GetPin, Delay, Sleep, Measure };
  Kind kind;
  int value;   // pin number, or microseconds / milliseconds
  bool level;  // level set or read
};

using Trace = std::vector<TraceEvent>;

// Turns a trace into tokens: "AC" a byte written, "r" a byte read, "RST1" /
// "RST0" the reset line, "SCK0" / "SCK1" a lone clock edge, "w1500" a wait
// in microseconds (the SPI half-periods inside bytes are left out), "s500" a
// sleep in milliseconds, "M" the clock measurement, "P4=0" other pins set,
// "G11" other pins read.
QString decodeTrace(const Trace& trace, std::size_t from = 0);

// Records every pin call into a trace; can pretend to be a real port.
class TracingPortKit final : public PortKit {
 public:
  TracingPortKit(PortKit& inner, Trace& trace) : inner_(inner), trace_(trace) {}
  bool OpenTVicPort() override { return inner_.OpenTVicPort(); }
  void CloseTVicPort() override { inner_.CloseTVicPort(); }
  bool IsDriverOpened() const override { return inner_.IsDriverOpened(); }
  std::uint16_t GetLPTNumPorts() override { return inner_.GetLPTNumPorts(); }
  void SetLPTNumber(std::uint16_t number) override {
    selected.push_back(number);
    inner_.SetLPTNumber(number);
  }
  std::uint16_t GetLPTBasePort() override { return inner_.GetLPTBasePort(); }
  void LPTInit() override { inner_.LPTInit(); }
  bool GetPin(std::uint8_t pin) override {
    const bool level = inner_.GetPin(pin);
    if (recording) trace_.push_back({TraceEvent::Kind::GetPin, pin, level});
    return level;
  }
  void SetPin(std::uint8_t pin, bool level) override {
    if (recording) trace_.push_back({TraceEvent::Kind::SetPin, pin, level});
    inner_.SetPin(pin, level);
  }
  bool isSimulated() const override { return !pretendReal && inner_.isSimulated(); }
  void targetChipExpected(ChipKind kind) override { inner_.targetChipExpected(kind); }

  bool pretendReal = false;
  bool recording = true;
  std::vector<std::uint16_t> selected;

 private:
  PortKit& inner_;
  Trace& trace_;
};

class TracingClock final : public Clock {
 public:
  TracingClock(Clock& inner, Trace& trace) : inner_(inner), trace_(trace) {}
  std::int64_t ReadTimeStamp() override { return inner_.ReadTimeStamp(); }
  double MeasureCpuMHz() override {
    trace_.push_back({TraceEvent::Kind::Measure, 0, false});
    return inner_.MeasureCpuMHz();
  }
  void DelayMicroseconds(std::uint32_t us, double speed) override {
    trace_.push_back({TraceEvent::Kind::Delay, static_cast<int>(us), false});
    inner_.DelayMicroseconds(us, speed);
  }
  void Sleep(std::uint32_t ms, const suite::EventPump& pump) override {
    trace_.push_back({TraceEvent::Kind::Sleep, static_cast<int>(ms), false});
    inner_.Sleep(ms, pump);
  }
  std::int64_t nowNanoseconds() override { return inner_.nowNanoseconds(); }

 private:
  Clock& inner_;
  Trace& trace_;
};

class RecordingProgress final : public suite::ProgressSink {
 public:
  void setProcessText(const QString& text) override { texts << text; }
  void setProgressRange(int minimum, int maximum) override {
    this->minimum = minimum;
    this->maximum = maximum;
    ranges.push_back(maximum);
  }
  void setProgressPosition(int position) override {
    this->position = position;
    peak = std::max(peak, position);
    ++positionCalls;
  }
  QStringList texts;
  std::vector<int> ranges;
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  int peak = 0;
  int positionCalls = 0;
};

class RecordingView final : public ProgrammingView {
 public:
  void setElapsedTime(const QString& text) override {
    elapsed << text;
    if (onElapsed) onElapsed();
  }
  void setPercentageVisible(bool visible) override { percentage.push_back(visible); }
  void playSuccessSound() override { ++sounds; }
  void startAlert(AlertKind kind) override {
    alerts.push_back(kind);
    ++alertDepth;
  }
  void stopAlert() override { --alertDepth; }
  QStringList elapsed;
  std::function<void()> onElapsed;  // called after each elapsed time shown
  std::vector<bool> percentage;
  int sounds = 0;
  std::vector<AlertKind> alerts;
  int alertDepth = 0;
};

// The elapsed times a run showed: while it ran "00:00", "00:01", ... one
// second at a time (nothing when it ended before it started), then `end`.
inline ::testing::AssertionResult countedSecondsThenShowed(const QStringList& elapsed, const QString& end) {
  if (elapsed.isEmpty()) return ::testing::AssertionFailure() << "no elapsed time shown";
  for (qsizetype i = 0; i + 1 < elapsed.size(); ++i) {
    const QString second = QStringLiteral("%1:%2").arg(i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
    if (elapsed[i] != second)
      return ::testing::AssertionFailure() << "shown " << elapsed.join(QLatin1Char(' ')).toStdString() << ": at " << i
                                           << " expected " << second.toStdString();
  }
  if (elapsed.last() != end)
    return ::testing::AssertionFailure() << "shown " << elapsed.join(QLatin1Char(' ')).toStdString()
                                         << ", ending with " << elapsed.last().toStdString() << " instead of "
                                         << end.toStdString();
  return ::testing::AssertionSuccess();
}

// The virtual port and clock with a traced view of both.
struct IspWorld {
  explicit IspWorld(SimulatedTarget target = {}) : kit(clock, target) { kit.OpenTVicPort(); }

  IspEnvironment environment() { return {traced, tracedClock, &prompt, pump, &label, &claim}; }
  QString tokens(std::size_t from = 0) const { return decodeTrace(trace, from); }
  void clearTrace() { trace.clear(); }

  VirtualClock clock;
  VirtualPortKit kit;
  Trace trace;
  TracingPortKit traced{kit, trace};
  TracingClock tracedClock{clock, trace};
  suite::RecordingPrompt prompt;
  ProcessLabel label;
  PortClaimState claim{true};  // most tests skip the first claim's wait
  int pumps = 0;
  suite::EventPump pump = [this] { ++pumps; };
};

// A memory image whose bytes depend on the seed.
std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed);

}  // namespace quellor::isp::test
