#pragma once
// Shared test rig: a link to the simulated programmer box in virtual time,
// with recording prompt, form feedback and progress bar.
#include "core/ProgressSink.h"
#include "core/PromptService.h"
#include "TxImage.h"
#include "ZoneParameters.h"
#include "Clock.h"
#include "FormFeedback.h"
#include "ProgrammerLink.h"
#include "SerialPort.h"
#include "ProgrammerSimulator.h"
#include "SimulatedSerialPort.h"
#include "TxProgramTable.h"
#include "TransmitterWriter.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace tx {
struct ZoneFormProfile;
}

namespace txtest {

// The zone-input form of a program of the table, and a fresh form's values.
const tx::ZoneFormProfile& zoneForm(const char* programId);
tx::ZoneParameters zoneDefaults(const char* programId);

class RecordingProgress final : public suite::ProgressSink {
 public:
  void setProcessText(const QString&) override {}
  void setProgressRange(int minimum, int maximum) override {
    this->minimum = minimum;
    this->maximum = maximum;
  }
  void setProgressPosition(int position) override { positions.push_back(position); }
  int minimum = -1;
  int maximum = -1;
  std::vector<int> positions;
};

// Records every message with the virtual time it was shown at.
class TimedPrompt final : public suite::PromptService {
 public:
  explicit TimedPrompt(const tx::Clock& clock) : clock_(clock) {}
  suite::MessageButton show(suite::MessageType type, const QString& text, suite::MessageButtons buttons) override {
    times.push_back(clock_.seconds());
    if (onShow) onShow();
    return inner.show(type, text, buttons);
  }
  QStringList texts() const { return inner.texts(); }
  const std::vector<suite::RecordingPrompt::Shown>& shown() const { return inner.shown(); }
  void queueAnswer(suite::MessageButton answer) { inner.queueAnswer(answer); }
  suite::RecordingPrompt inner;
  std::vector<double> times;
  std::function<void()> onShow;

 private:
  const tx::Clock& clock_;
};

struct Rig {
  explicit Rig(const char* programId = "txrvkex", tx::sim::SimulatorOptions options = {});
  explicit Rig(const char* programId, tx::WriteMode mode, tx::sim::SimulatorOptions options = {});

  tx::WriteServices services() { return {link, feedback, progress, prompt}; }
  // Runs the write the way the form's handler does: a SilentAbort from the
  // final clean-up ends it quietly. Returns the outcome, or nothing then.
  std::optional<tx::WriteOutcome> write(const tx::TxImage& image);
  // Commands the box received, as (code, data) with data -1 for single bytes.
  std::vector<std::pair<int, int>> commands() const;

  const tx::TxProgramInfo& program;
  tx::VirtualClock clock;
  tx::sim::ProgrammerSimulator box;
  tx::sim::SimulatedSerialPort port;
  TimedPrompt prompt{clock};
  tx::RecordingFeedback feedback;
  RecordingProgress progress;
  std::function<void()> onPump;
  int pumps = 0;
  tx::ProgrammerLink link;
};

// A port that delivers scripted bytes at given virtual times and records
// what is written; reads behave like a port with a 100 ms time-out.
class ScriptedPort final : public tx::SerialPort {
 public:
  explicit ScriptedPort(tx::VirtualClock& clock) : clock_(clock) {}
  void arrive(double time, std::uint8_t b) { arrivals_.push_back({time, b}); }
  bool purge() override { return true; }
  bool setDtr(bool) override { return true; }
  bool write(const std::uint8_t* data, std::size_t size) override {
    written.insert(written.end(), data, data + size);
    return true;
  }
  std::optional<std::uint8_t> readByte() override;
  std::vector<std::uint8_t> written;

 private:
  tx::VirtualClock& clock_;
  std::vector<std::pair<double, std::uint8_t>> arrivals_;
};

// A valid key text (family 01, right CRC) for a 6-byte serial number.
QString keyText(const std::array<std::uint8_t, 6>& serial);
// Recognizable non-0xFF bytes everywhere, for write tests.
tx::TxImage patternImage();

}  // namespace txtest
