#include "core/RegularFileReader.h"

#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suite {
namespace {

ReadResult failed(ReadFailure failure, QString reason) { return ReadResult{{}, failure, std::move(reason)}; }

ReadResult fromErrno(int error) {
  if (error == ENOENT) return failed(ReadFailure::Missing, QStringLiteral("файл не найден"));
  if (error == EACCES || error == EPERM) return failed(ReadFailure::Unreadable, QStringLiteral("нет прав на чтение"));
  return failed(ReadFailure::Unreadable, fileErrorReason(error));
}

ReadResult checked(const struct stat& st, qint64 maxSize) {
  if (!S_ISREG(st.st_mode))
    return failed(ReadFailure::NotRegular, notRegularFileReason());
  if (st.st_size > maxSize) return failed(ReadFailure::TooLarge, QStringLiteral("файл слишком большой"));
  return {};
}

}  // namespace

QString ReadResult::message(const QString& path) const {
  return QStringLiteral("Не удалось прочитать файл %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

ReadResult readRegularFile(const QString& path, qint64 maxSize) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) return fromErrno(errno);
  if (ReadResult refused = checked(st, maxSize); !refused.ok()) return refused;

  // O_NONBLOCK: should the file have been swapped for a FIFO since the check,
  // the open still returns, and the second check refuses it.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fromErrno(errno);
  ReadResult result;
  if (::fstat(fd, &st) != 0) {
    result = fromErrno(errno);
  } else if (result = checked(st, maxSize); result.ok()) {
    // Room for one byte more than the file had: a file that grew since the
    // check gets more room, up to one byte beyond the limit, which tells it
    // is too large.
    result.bytes.resize(std::min<qint64>(st.st_size, maxSize) + 1);
    qint64 got = 0;
    for (;;) {
      if (got == result.bytes.size()) {
        if (got > maxSize) break;
        result.bytes.resize(std::min<qint64>(got * 2, maxSize + 1));
      }
      const ssize_t n = ::read(fd, result.bytes.data() + got, static_cast<size_t>(result.bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = fromErrno(errno);
        break;
      }
      if (n == 0) break;
      got += n;
    }
    if (result.ok()) {
      if (got > maxSize)
        result = failed(ReadFailure::TooLarge, QStringLiteral("файл слишком большой"));
      else
        result.bytes.resize(got);
    }
  }
  ::close(fd);
  return result;
}

}  // namespace suite
