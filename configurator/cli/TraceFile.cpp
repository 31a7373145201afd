#include "TraceFile.h"

#include "core/AtomicFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellor {

TraceFile::TraceFile(QString path) : path_(std::move(path)) {}

TraceFile::~TraceFile() { closeStream(); }

QString TraceFile::open(QTextStream& err) {
  const QByteArray name = QFile::encodeName(path_);
  struct stat st {};
  const bool stream = ::stat(name.constData(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
  if (!stream) {
    const suite::WriteResult writable = suite::checkWritable(path_);
    return writable.ok() ? QString() : writable.message();
  }
  if (S_ISFIFO(st.st_mode))
    err << QStringLiteral("Трасса пишется в канал %1: программирование начнется, когда его откроют для чтения.")
               .arg(path_)
        << Qt::endl;
  do {
    stream_ = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
  } while (stream_ < 0 && errno == EINTR);
  if (stream_ < 0) return suite::WriteResult{path_, suite::fileErrorReason(errno), errno}.message();
  // A reader that goes away ends the trace with a reason, not the program
  // in the middle of a write to the chip.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &pipeAction_);
  return {};
}

void TraceFile::instruction(isp::Operation operation, const std::vector<isp::TracedByte>& bytes,
                            std::uint32_t waitUs) {
  const QByteArray line = isp::traceLine(operation, bytes, waitUs).toLatin1() + '\n';
  if (stream_ < 0) {
    lines_ += line;
    return;
  }
  const char* data = line.constData();
  qsizetype left = line.size();
  while (left > 0 && streamError_ == 0) {
    const ssize_t n = ::write(stream_, data, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      streamError_ = n < 0 ? errno : EIO;
      break;
    }
    data += n;
    left -= n;
  }
}

QString TraceFile::close() {
  if (stream_ < 0) {
    const suite::WriteResult written = suite::writeFileAtomically(path_, lines_);
    return written.ok() ? QString() : written.message();
  }
  closeStream();
  return streamError_ == 0 ? QString()
                           : suite::WriteResult{path_, suite::fileErrorReason(streamError_), streamError_}.message();
}

void TraceFile::closeStream() {
  if (stream_ < 0) return;
  if (::close(stream_) != 0 && streamError_ == 0 && errno != EINTR) streamError_ = errno;
  stream_ = -1;
  ::sigaction(SIGPIPE, &pipeAction_, nullptr);
}

}  // namespace quellor
