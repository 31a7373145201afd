#pragma once
// The "Серия…" command of the main window: the series dialog, then one
// device after another on the window's road to the chip, each announced in
// a message box ("Подключите прибор 2 (Addr = 8) и нажмите
// «Программировать»"), a failed one offering Повторить / Пропустить /
// Остановить, and a summary at the end. The series runs on a copy of the
// open configuration: the document in the window is not changed.
#include "ProgrammingSeries.h"
#include "SeriesPlanDialog.h"

#include "DeviceContext.h"

#include <functional>
#include <optional>

class QWidget;

namespace suite {
class PromptService;
}

namespace quellor {

class FactoryImageStore;
class TDevices;

// How the window reaches the chip for a series.
struct SeriesRoad {
  DeviceProgrammer* programmer = nullptr;  // programs the copy's image
  std::function<bool()> prepare;           // the chosen cable made; false after its message
  std::function<DeviceAttempt(TDevices&)> program;
};

// The questions between devices as message boxes over the window.
class MessageBoxDialogue final : public SeriesDialogue {
 public:
  explicit MessageBoxDialogue(QWidget* parent) : parent_(parent) {}
  bool ready(int device, const QString& parameter, qint64 value) override;
  AfterFailure failed(int device, const QString& message) override;

 private:
  QWidget* parent_;
};

class WindowSeries {
 public:
  WindowSeries(QWidget& window, const FactoryImageStore& images, suite::PromptService& prompt, SeriesRoad road);

  // The series of the open configuration's device.
  void run(const TDevices& device);

  // Tests replace the dialog and the questions.
  std::function<std::optional<SeriesChoice>(SeriesPlanDialog&)> askPlan;
  SeriesDialogue* dialogue = nullptr;

 private:
  QWidget& window_;
  const FactoryImageStore& images_;
  suite::PromptService& prompt_;
  SeriesRoad road_;
};

// The log a series offers first: beside the configuration file, named after
// it ("site-серия.csv"); for a configuration not saved yet, named after the
// model in the user's documents folder.
QString suggestedSeriesLog(const QString& configurationFile, const QString& caption);

}  // namespace quellor
