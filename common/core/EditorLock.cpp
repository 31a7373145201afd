#include "core/EditorLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suite {
namespace {

// Without XDG_RUNTIME_DIR (cron, su), a folder of this user's own in the
// temporary folder: made with no rights for others, and used only when it is
// a real folder of this user that nobody else may enter (another user could
// have made it first).
QString privateTempFolder() {
  const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("quellor-runtime-%1").arg(::geteuid()));
  const QByteArray name = QFile::encodeName(path);
  if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 0077) != 0)
    return {};
  return path;
}

QString lockFolder() {
  QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) runtime = privateTempFolder();
  if (runtime.isEmpty()) return {};
  return QDir(runtime).filePath(QStringLiteral("quellor/locks"));
}

// The file's path with links resolved; for a file not made yet, its folder's
// (so the file has the same lock before and after it is first written).
QString fullPath(const QString& file) {
  const QFileInfo info(file);
  const QString canonical = info.canonicalFilePath();
  if (!canonical.isEmpty()) return canonical;
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

QByteArray readAll(int fd) {
  QByteArray bytes;
  char buffer[512];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() < 4096;) bytes.append(buffer, n);
  return bytes;
}

}  // namespace

QString EditorLock::lockPathOf(const QString& file) {
  const QString folder = lockFolder();
  if (folder.isEmpty()) return {};
  const QByteArray key = QCryptographicHash::hash(fullPath(file).toUtf8(), QCryptographicHash::Sha1).toHex();
  return QDir(folder).filePath(QString::fromLatin1(key) + QStringLiteral(".lock"));
}

EditorLock EditorLock::take(const QString& file, const QString& program) {
  EditorLock lock;
  const QString path = lockPathOf(file);
  if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return lock;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return lock;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Held: its first line names the holder.
    const QList<QByteArray> lines = readAll(fd).split('\n');
    ::close(fd);
    lock.state_ = State::HeldByOther;
    lock.holderPid_ = lines.value(0).toLongLong();
    const QString name = QString::fromUtf8(lines.value(1)).trimmed();
    lock.holder_ = name.isEmpty() || lock.holderPid_ <= 0
                       ? QStringLiteral("другая программа")
                       : QStringLiteral("%1 (процесс %2)").arg(name).arg(lock.holderPid_);
    return lock;
  }
  const QByteArray who = QByteArray::number(QCoreApplication::applicationPid()) + '\n' + program.toUtf8() + '\n' +
                         fullPath(file).toUtf8() + '\n';
  // Held even when the note cannot be written; the other side is then told less.
  const bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, who.constData(), static_cast<size_t>(who.size()), 0) == who.size();
  static_cast<void>(noted);
  lock.state_ = State::Held;
  lock.fd_ = fd;
  return lock;
}

EditorLock::EditorLock(EditorLock&& other) noexcept
    : state_(std::exchange(other.state_, State::Unavailable)),
      fd_(std::exchange(other.fd_, -1)),
      holder_(std::move(other.holder_)),
      holderPid_(other.holderPid_) {}

EditorLock& EditorLock::operator=(EditorLock&& other) noexcept {
  if (this != &other) {
    release();
    state_ = std::exchange(other.state_, State::Unavailable);
    fd_ = std::exchange(other.fd_, -1);
    holder_ = std::move(other.holder_);
    holderPid_ = other.holderPid_;
  }
  return *this;
}

EditorLock::~EditorLock() { release(); }

void EditorLock::release() {
  if (fd_ >= 0) {
    ::close(fd_);  // drops the kernel lock; the file stays for the next taker
    fd_ = -1;
  }
  if (state_ == State::Held) state_ = State::Unavailable;
}

FileWriteGuard::FileWriteGuard(const QString& file) {
  const QString path = EditorLock::lockPathOf(file);
  if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return;
  const QString guardPath = path.left(path.size() - 5) + QStringLiteral(".write");
  fd_ = ::open(QFile::encodeName(guardPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

FileWriteGuard::~FileWriteGuard() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace suite
