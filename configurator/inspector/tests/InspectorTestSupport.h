#pragma once
// Shared fixtures of the inspector tests: a window that records what the
// builders tell it, a clock the test moves by hand, and a world with the
// embedded placeholder factory images (whose Tarsel and VX500 parameter bytes
// are the factory values) and a scratch folder for configuration files.
#include "BuilderList.h"
#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"
#include "InspectorHost.h"

#include "core/PromptService.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline std::ostream& operator<<(std::ostream& os, const QString& text) { return os << text.toStdString(); }

namespace quellor::test {

struct RecordingProgress final : suite::ProgressSink {
  QStringList processTexts;
  std::vector<int> positions;
  void setProcessText(const QString& text) override { processTexts << text; }
  void setProgressRange(int, int) override {}
  void setProgressPosition(int position) override { positions.push_back(position); }
};

struct RecordingWindow final : InspectorWindow {
  RecordingProgress sink;
  std::vector<bool> enabledStates;
  std::vector<bool> progressTextStates;
  std::vector<std::chrono::milliseconds> armedDelays;
  int commits = 0;
  int shown = 0;
  int closing = 0;
  int modified = 0;
  std::function<void()> onCommit;  // what the open editor does when committed

  suite::ProgressSink& progress() override { return sink; }
  void setProgressTextVisible(bool visible) override { progressTextStates.push_back(visible); }
  void setWindowEnabled(bool enabled) override { enabledStates.push_back(enabled); }
  void inspectorShown(ParameterTree&) override { ++shown; }
  void inspectorClosing(ParameterTree&) override { ++closing; }
  void commitPendingEdit() override {
    ++commits;
    if (onCommit) onCommit();
  }
  void refreshArmed(std::chrono::milliseconds delay) override { armedDelays.push_back(delay); }
  void configurationModified() override { ++modified; }
};

// A clock that only moves when the test says so.
struct ManualClock {
  DependentRowRefresh::TimePoint now{};
  void advance(int ms) { now += std::chrono::milliseconds(ms); }
  InspectorHost::Clock function() {
    return [this] { return now; };
  }
};

struct InspectorWorld {
  suite::RecordingPrompt prompt;
  FirmwareImageStore images{QStringList{}, true};
  DeviceContext context{&prompt, &images, nullptr};
  QTemporaryDir dir;
  RecordingWindow window;
  ManualClock clock;
  InspectorHost host{window, clock.function()};
  TInsDevicesList builders;

  InspectorWorld() { builders.BuildList(); }

  TInsDevices& builder(ModelId id) { return *builders.at(static_cast<int>(id)); }

  // A fresh device of the model; with fileName set, it is "opened" from it.
  std::unique_ptr<TDevices> device(ModelId id, const QString& fileName = {}) {
    auto d = createDevice(id, context);
    if (!fileName.isEmpty()) d->FileName = fileName;
    return d;
  }

  // LoadParameters of the model's builder on device; the test fails unless it succeeds.
  void load(ModelId id, TDevices& d) { ASSERT_EQ(builder(id).LoadParameters(host, d), 0); }

  ParameterRow& row(const QString& name) {
    ParameterRow* r = host.inspector() ? host.inspector()->find(name) : nullptr;
    if (!r) throw std::runtime_error("no row " + name.toStdString());
    return *r;
  }
  QString text(const QString& name) { return row(name).text(); }

  // Lets the refresh armed by LoadParameters or an edit run.
  void settle() {
    clock.advance(100);
    host.runRefreshIfDue(clock.now);
  }

  QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace quellor::test
