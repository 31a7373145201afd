/*
 * Plans, checks and runs a programming series over one opened configuration. checkSeriesPlan
 * trial-edits the plan's values through applyRowEdit and then undoes them all. runSeries then
 * loops over devices: it asks the dialogue, edits the row, calls the run's program callback, and
 * appends one log line per attempt before it moves on. Each line's CRC covers the device image,
 * flash then EEPROM, as it stands after that device's edit.
 */
#include "ProgrammingSeries.h"

#include "OpenedConfiguration.h"
#include "RowEdit.h"

#include "Devices.h"
#include "EditRecord.h"
#include "Encodings.h"
#include "ParameterRow.h"
#include "ParameterTree.h"

#include "core/Crc32.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace quellor {
namespace {

// A pick row whose current text is a word fails the decimal test and so cannot vary in a series.
bool variable(const ParameterRow& row) {
  const bool valueRow = row.kind() == RowKind::Text || row.kind() == RowKind::Pick || row.kind() == RowKind::Mask;
  return valueRow && row.visible() && !row.readOnly() && decimalValue(row.text()).has_value();
}

bool isNetworkAddress(const QString& name) {
  return name.compare(QLatin1String("Addr"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("Ipaddr"), Qt::CaseInsensitive) == 0;
}

// The positions whose values a check tries.
std::vector<int> positionsToTry(const SeriesPlan& plan) {
  // Open-ended plan: positions 0 and 1 only; with first 1 and step -5 that checks 1 and -4.
  if (!plan.count) return {0, 1};
  const int count = *plan.count;
  std::vector<int> positions;
  if (count <= 256) {
    for (int k = 0; k < count; ++k) positions.push_back(k);
  } else {
    // With a count of 1000, positions 0, 1 and 999 are tried.
    positions = {0, 1, count - 1};
  }
  return positions;
}

std::uint32_t imageCrc(const TDevices& device) {
  QByteArray bytes(reinterpret_cast<const char*>(device.Image.rom.data()),
                   static_cast<qsizetype>(device.Image.rom.size()));
  bytes.append(reinterpret_cast<const char*>(device.Image.eep.data()), static_cast<qsizetype>(device.Image.eep.size()));
  return suite::crc32(bytes);
}

}  // namespace

QStringList seriesParameters(const ParameterTree& tree) {
  QStringList addresses, others;
  tree.forEachInDisplayOrder([&](const ParameterRow& row, int) {
    if (!variable(row)) return;
    (isNetworkAddress(row.name()) ? addresses : others) << row.name();
  });
  return addresses + others;
}

suite::Result<void> checkSeriesPlan(OpenedConfiguration& config, const SeriesPlan& plan) {
  // The count is checked before the row, so a zero count is refused even for a row that does not
  // exist.
  if (plan.count && *plan.count < 1) return suite::failure(QStringLiteral("Приборов в серии должно быть не меньше одного."));
  const ParameterRow* row = config.tree().find(plan.parameter);
  if (!row || row->kind() == RowKind::Category)
    return suite::failure(QStringLiteral("Нет параметра %1 (имена: quellor-cli show --names).").arg(plan.parameter));
  if (row->readOnly() || !row->visible())
    return suite::failure(QStringLiteral("Параметр %1 сейчас нельзя изменить.").arg(plan.parameter));
  if (!variable(*row))
    return suite::failure(
        QStringLiteral("Параметр %1 не числовой: в серии может меняться только параметр, значение которого — число.")
            .arg(plan.parameter));

  std::vector<std::shared_ptr<EditRecord>> made;
  QString refusal;
  // Each value is applied on top of the previous trial edit; the first refusal records the value
  // and its 1-based device number, and no later value is tried.
  for (const int k : positionsToTry(plan)) {
    const qint64 value = seriesValue(plan, k);
    suite::Result<std::shared_ptr<EditRecord>> edited = applyRowEdit(config, plan.parameter, QString::number(value));
    if (!edited) {
      refusal = QStringLiteral("Значение %1 для прибора %2 не подходит.\n%3").arg(value).arg(k + 1).arg(edited.message());
      break;
    }
    // A null record means the edit changed nothing, so there is nothing to undo.
    if (*edited) made.push_back(std::move(*edited));
  }
  // Back to the configuration as it was, newest edit first.
  for (auto it = made.rbegin(); it != made.rend(); ++it) static_cast<void>(config.host().undo(**it));
  config.settle();
  if (!refusal.isEmpty()) return suite::failure(refusal);
  return {};
}

QString seriesDeviceText(int device, const QString& parameter, qint64 value) {
  return QStringLiteral("Подключите прибор %1 (%2 = %3)").arg(device).arg(parameter).arg(value);
}

QString seriesSummaryText(const SeriesSummary& summary) {
  QString text = QStringLiteral("Серия завершена. Записано приборов: %1, неудачных попыток: %2, пропущено: %3.")
                     .arg(summary.written)
                     .arg(summary.failedAttempts)
                     .arg(summary.skipped);
  if (!summary.stopReason.isEmpty()) text += u'\n' + summary.stopReason;
  if (!summary.logPath.isEmpty()) text += QStringLiteral("\nЖурнал: %1").arg(summary.logPath);
  return text;
}

SeriesSummary runSeries(const SeriesRun& run) {
  const SeriesPlan& plan = run.plan;
  SeriesSummary summary;
  summary.logPath = run.log.path();
  int device = 1;
  // With no count, only the dialogue or a stop ends the loop. Retries stay in the inner loop, so k
  // and device advance only past a device that was written or skipped.
  for (int k = 0; !plan.count || k < *plan.count; ++k, ++device) {
    const qint64 value = seriesValue(plan, k);
    if (!run.dialogue.ready(device, plan.parameter, value)) break;
    // This edit is not undone, so the configuration keeps the last device's value when the series
    // ends.
    if (suite::Result<std::shared_ptr<EditRecord>> edited =
            applyRowEdit(run.config, plan.parameter, QString::number(value));
        !edited) {
      summary.stopReason =
          QStringLiteral("Значение %1 для прибора %2 не подходит.\n%3").arg(value).arg(device).arg(edited.message());
      break;
    }
    bool stop = false;
    for (;;) {
      const DeviceAttempt attempt = run.program(run.config.device());
      suite::SeriesLogLine line{.time = QDateTime::currentDateTime(),
                                .subject = run.subject,
                                .target = run.target,
                                .parameter = plan.parameter,
                                .value = QString::number(value),
                                .signature = attempt.signature,
                                .imageCrc = imageCrc(run.config.device()),
                                .outcome = suite::SeriesOutcome::Written,
                                .message = {}};
      SeriesDialogue::AfterFailure answer = SeriesDialogue::AfterFailure::Stop;
      if (attempt.written) {
        ++summary.written;
      } else {
        ++summary.failedAttempts;
        // The answer is taken before the line is logged, so the line can say whether the failure
        // was skipped.
        answer = run.dialogue.failed(device, attempt.message);
        line.message = attempt.message;
        line.outcome = answer == SeriesDialogue::AfterFailure::Skip ? suite::SeriesOutcome::Skipped
                                                                    : suite::SeriesOutcome::Failed;
      }
      // A line that cannot be appended ends the series, even after a good write, so no device is
      // started after one whose line is missing.
      if (suite::Result<void> logged = run.log.append(line); !logged) {
        summary.stopReason = logged.message();
        stop = true;
        break;
      }
      if (attempt.written) break;
      if (answer == SeriesDialogue::AfterFailure::Skip) {
        ++summary.skipped;
        break;
      }
      if (answer == SeriesDialogue::AfterFailure::Stop) {
        stop = true;
        break;
      }
    }
    if (stop) break;
  }
  return summary;
}

}  // namespace quellor
