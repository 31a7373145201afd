/*
 * Turns series results into semicolon-separated CSV rows and appends them to a log file that stays
 * open for the whole series. open() creates the file or opens it for appending and checks that it
 * is a regular file. It writes the heading with a byte-order mark only when the file is empty.
 * Each later append() builds one row and hands it to writeSynced(), which writes it, syncs it and
 * cuts off any partial line if that fails. The open descriptor is the only state, and moving a log
 * passes it on and leaves -1 behind.
 */
#include "core/SeriesLog.h"

#include "core/AtomicFile.h"
#include "core/Crc32.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suite {
namespace {

QString cannotWrite(const QString& path, const QString& reason) {
  return QStringLiteral("Не удалось записать журнал серии %1: %2").arg(path, reason);
}

// A signed number such as "-5" or "+1.5" is left alone, but "=SUM(A1)" or "+7 912" parses as no
// number and gets the apostrophe.
bool looksLikeFormula(const QString& field) {
  if (field.isEmpty()) return false;
  const QChar first = field.front();
  if (first != u'=' && first != u'+' && first != u'-' && first != u'@') return false;
  bool number = false;
  field.toDouble(&number);
  return !number;
}

QString csvField(QString field) {
  // The apostrophe is added before quoting, so it ends up inside the quotes: "=a;b" becomes
  // "'=a;b" in double quotes.
  if (looksLikeFormula(field)) field.prepend(u'\'');
  if (!field.contains(u';') && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r'))
    return field;
  // Inner quotes are doubled, so a"b becomes "a""b".
  field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + field + u'"';
}

}  // namespace

QString seriesOutcomeText(SeriesOutcome outcome) {
  switch (outcome) {
    case SeriesOutcome::Written: return QStringLiteral("записан");
    case SeriesOutcome::Failed: return QStringLiteral("ошибка");
    case SeriesOutcome::Skipped: return QStringLiteral("пропущен");
  }
  // Reached only for a value outside the three enumerators, which gets an empty cell.
  return {};
}

QStringList seriesLogHeading() {
  return {QStringLiteral("Время"),     QStringLiteral("Программа или прибор"),
          QStringLiteral("Файл или объект"), QStringLiteral("Параметр"),
          QStringLiteral("Значение"),  QStringLiteral("Сигнатура"),
          QStringLiteral("CRC-32"),    QStringLiteral("Результат"),
          QStringLiteral("Сообщение")};
}

QString seriesLogRow(const QStringList& fields) {
  QStringList cells;
  cells.reserve(fields.size());
  for (const QString& field : fields) cells << csvField(field);
  return cells.join(u';');
}

Result<SeriesLog> SeriesLog::open(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // Non-blocking, so that a FIFO is refused instead of waiting for a reader.
  const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) {
    const int error = errno;
    // EISDIR comes from a folder and ENXIO from a FIFO with no reader, so both get the
    // not-a-regular-file reason.
    return failure(cannotWrite(path, error == EISDIR || error == ENXIO ? notRegularFileReason()
                                                                      : fileErrorReason(error)));
  }
  struct stat st {};
  // This check catches what the open let through, such as a device node or a FIFO that had a
  // reader.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failure(cannotWrite(path, notRegularFileReason()));
  }
  ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
  SeriesLog log(path, fd);
  // An existing log with rows in it is appended to as it is, so the heading appears only once. If
  // the heading cannot be written, log goes out of scope here and its descriptor is closed.
  if (st.st_size == 0) {
    const QByteArray heading = "\xEF\xBB\xBF" + (seriesLogRow(seriesLogHeading()) + QStringLiteral("\r\n")).toUtf8();
    if (Result<void> written = log.writeSynced(heading); !written) return failure(written.message());
  }
  return log;
}

SeriesLog::SeriesLog(SeriesLog&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

SeriesLog& SeriesLog::operator=(SeriesLog&& other) noexcept {
  if (this != &other) {
    // The descriptor being replaced is closed first, so it is not leaked.
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

SeriesLog::~SeriesLog() {
  if (fd_ >= 0) ::close(fd_);
}

Result<void> SeriesLog::append(const SeriesLogLine& line) {
  // The nine fields follow the column order of seriesLogHeading(), and a missing CRC leaves its
  // cell empty.
  const QStringList fields{line.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                           line.subject,
                           line.target,
                           line.parameter,
                           line.value,
                           line.signature,
                           line.imageCrc ? crc32Text(*line.imageCrc) : QString(),
                           seriesOutcomeText(line.outcome),
                           line.message};
  return writeSynced((seriesLogRow(fields) + QStringLiteral("\r\n")).toUtf8());
}

Result<void> SeriesLog::writeSynced(const QByteArray& bytes) {
  // Only a log that was moved from has -1 here.
  if (fd_ < 0) return failure(cannotWrite(path_, fileErrorReason(EBADF)));
  struct stat before {};
  const bool sized = ::fstat(fd_, &before) == 0;
  if (writeWhole(fd_, bytes) && ::fdatasync(fd_) == 0) return {};
  // errno is kept before ftruncate can overwrite it; it comes from the write when the write failed
  // and from fdatasync otherwise.
  const int error = errno;
  // A line cut short by a full disk is taken back, so the log keeps only whole lines.
  if (sized) static_cast<void>(::ftruncate(fd_, before.st_size));
  return failure(cannotWrite(path_, fileErrorReason(error)));
}

}  // namespace suite
