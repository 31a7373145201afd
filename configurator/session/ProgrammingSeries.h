#pragma once
// A programming series: one configuration written into many devices, one
// numeric parameter (a network address, say) varying from device to device.
// Each device gets its value through the inspector, so the model's rules and
// refusals hold; then the whole image is written and verified as "Старт"
// does, and a line goes to the series log. The window and quellor-cli run
// the same loop; each brings its own dialogue and its own way to the chip.
#include "core/Result.h"
#include "core/SeriesLog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quellor {

class OpenedConfiguration;
class ParameterTree;
class TDevices;

struct SeriesPlan {
  QString parameter;         // the varying row's name
  qint64 first = 0;          // its value for the first device
  qint64 step = 1;           // added for each following device
  std::optional<int> count;  // how many devices; none: until the user stops
};

// The value of the device at position k (0 the first), counted over the
// devices written or skipped.
inline qint64 seriesValue(const SeriesPlan& plan, int k) { return plan.first + plan.step * k; }

// The rows a series can vary: shown, editable rows whose value is a whole
// number; the network address ("Addr", "Ipaddr") first, the rest in the
// order the inspector shows them.
QStringList seriesParameters(const ParameterTree& tree);

// Refuses, before any device is written, a plan that cannot run: a count
// below 1, a row that does not exist, is not numeric or cannot be edited,
// and a value the row refuses (each value of a counted series up to 256
// devices, else the first two and the last; of an open-ended one the first
// two). The configuration is left as it was.
suite::Result<void> checkSeriesPlan(OpenedConfiguration& config, const SeriesPlan& plan);

// What became of one device's programming.
struct DeviceAttempt {
  bool written = false;
  QString signature;  // the chip signature read ("1E 93 07"); empty when none
  QString message;    // why it failed
};

// What the series asks its user between devices.
class SeriesDialogue {
 public:
  virtual ~SeriesDialogue() = default;
  // Before device `device` (1 the first) with the parameter at `value`:
  // true to program it now, false to end the series.
  virtual bool ready(int device, const QString& parameter, qint64 value) = 0;
  enum class AfterFailure { Retry, Skip, Stop };
  virtual AfterFailure failed(int device, const QString& message) = 0;
};

// "Подключите прибор 3 (Addr = 9)": the start of the question before a device.
QString seriesDeviceText(int device, const QString& parameter, qint64 value);

struct SeriesSummary {
  int written = 0;
  int failedAttempts = 0;  // attempts that failed, retried ones included
  int skipped = 0;
  QString stopReason;  // set when the series had to stop: a value refused, the log not written
  QString logPath;
};

// "Серия завершена. Записано приборов: 4, неудачных попыток: 1, пропущено: 1.",
// the reason it stopped where it had to, and the log's path.
QString seriesSummaryText(const SeriesSummary& summary);

struct SeriesRun {
  OpenedConfiguration& config;
  const SeriesPlan& plan;
  suite::SeriesLog& log;
  SeriesDialogue& dialogue;
  // Writes and verifies the device's whole image into the connected chip.
  std::function<DeviceAttempt(TDevices&)> program;
  QString subject;  // the model, for the log
  QString target;   // the configuration file, for the log
};

// Runs the series: for each device the dialogue's go-ahead, the value, the
// programming and the log line, written before the next device. A failed
// device is tried again, skipped or ends the series as the dialogue answers;
// the value advances only past a device written or skipped. The attempt's
// line is logged once the answer is known: "ошибка" before a retry or a
// stop, "пропущен" for a skip.
SeriesSummary runSeries(const SeriesRun& run);

}  // namespace quellor
