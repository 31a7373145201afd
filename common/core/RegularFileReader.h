#pragma once
// Reads a whole small file, and only a regular one: a FIFO or a device is
// refused before it is opened (reading it could block or have side effects),
// and a file above the caller's limit is refused before it is read.
#include <QByteArray>
#include <QString>

namespace suite {

enum class ReadFailure { None, Missing, NotRegular, TooLarge, Unreadable };

struct ReadResult {
  QByteArray bytes;
  ReadFailure failure = ReadFailure::None;
  QString reason;  // for the user; empty when the file was read

  bool ok() const { return failure == ReadFailure::None; }
  // "Не удалось прочитать файл PATH: REASON".
  QString message(const QString& path) const;
};

ReadResult readRegularFile(const QString& path, qint64 maxSize);

}  // namespace suite
