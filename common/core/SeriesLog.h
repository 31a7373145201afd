#pragma once
// The log of a programming series: one line per device, written the moment
// the device is done. A CSV file in UTF-8 with a byte-order mark and ';'
// between fields, so that the spreadsheet programs used with Russian settings
// open it in columns. Each line goes to the disk (written whole, then synced)
// before the next device starts, so a crash or a pulled cable loses at most
// the device in progress. An existing log is appended to, never truncated;
// a new or empty one starts with the heading line.
#include "core/Result.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace suite {

enum class SeriesOutcome { Written, Failed, Skipped };

// The result column's words for an outcome: "записан", "ошибка", "пропущен".
QString seriesOutcomeText(SeriesOutcome outcome);

struct SeriesLogLine {
  QDateTime time;                        // when the device was done (local time)
  QString subject;                       // the program or the device model
  QString target;                        // the configuration file or the object number
  QString parameter;                     // the varying parameter's name
  QString value;                         // its value for this device
  QString signature;                     // the chip signature as read; empty when none
  std::optional<std::uint32_t> imageCrc; // CRC-32 of the image written
  SeriesOutcome outcome = SeriesOutcome::Written;
  QString message;                       // why it failed or was skipped; empty when written
};

class SeriesLog {
 public:
  // Opens path to append to (made when missing). A folder, FIFO, device node
  // or a file that cannot be written is refused with the reason, so a series
  // is stopped before its first device.
  static Result<SeriesLog> open(const QString& path);

  SeriesLog(SeriesLog&& other) noexcept;
  SeriesLog& operator=(SeriesLog&& other) noexcept;
  SeriesLog(const SeriesLog&) = delete;
  SeriesLog& operator=(const SeriesLog&) = delete;
  ~SeriesLog();

  // Writes the line and syncs it to the disk; a failure (full disk, the file
  // gone read-only) names the log and the reason, and the series stops.
  Result<void> append(const SeriesLogLine& line);

  QString path() const { return path_; }

 private:
  SeriesLog(QString path, int fd) : path_(std::move(path)), fd_(fd) {}
  Result<void> writeSynced(const QByteArray& bytes);

  QString path_;
  int fd_ = -1;
};

// One line of the log as it is written (without the line end): fields
// quoted where they hold ';', '"' or a line break, and text that a
// spreadsheet would take for a formula ('=', '+', '-', '@' first, and not a
// number) kept as text by a leading apostrophe.
QString seriesLogRow(const QStringList& fields);

// The heading line's fields.
QStringList seriesLogHeading();

}  // namespace suite
