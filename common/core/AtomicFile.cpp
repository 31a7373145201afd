#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suite {
namespace {

WriteCall g_write = nullptr;

ssize_t writeSome(int fd, const void* data, size_t size) {
  return g_write ? g_write(fd, data, size) : ::write(fd, data, size);
}

// A file made ready beside its target, not yet in its place.
struct Prepared {
  QByteArray target;  // the file that gets replaced (a link already followed)
  QByteArray temp;
  bool existed = false;
};

QByteArray nativeName(const QString& path) { return QFile::encodeName(path); }

// The file a save of path replaces: path itself, or what a link at path
// points to.
QString targetOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return info.absoluteFilePath();
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

QByteArray tempNameBeside(const QString& target) {
  const QFileInfo info(target);
  const QString name = QStringLiteral(".%1.%2.tmp")
                           .arg(info.fileName())
                           .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  return nativeName(QDir(info.absolutePath()).filePath(name));
}

// Creates a new file next to target that no one else has open; the process
// umask applies to its rights as it would to a new target.
int createBeside(const QString& target, QByteArray* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = tempNameBeside(target);
    const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool writeAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  auto left = static_cast<size_t>(bytes.size());
  while (left > 0) {
    const ssize_t n = writeSome(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

void syncFolderOf(const QByteArray& file) {
  // Makes the rename itself durable; a filesystem that cannot do it still
  // holds a whole file under one of the two names.
  const QByteArray folder = nativeName(QFileInfo(QFile::decodeName(file)).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

WriteResult failure(const QString& path, QString reason) { return WriteResult{path, std::move(reason)}; }

// Writes bytes into a temporary file beside the target of path.
std::optional<Prepared> prepare(const FileContent& file, WriteResult* result) {
  Prepared prepared;
  const QString target = targetOf(file.path);
  prepared.target = nativeName(target);
  struct stat st {};
  mode_t mode = 0;
  if (::stat(prepared.target.constData(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      *result = failure(file.path, notRegularFileReason());
      return std::nullopt;
    }
    // Renaming over a read-only file would succeed: refuse it as writing in
    // place would.
    if (::access(prepared.target.constData(), W_OK) != 0) {
      *result = failure(file.path, fileErrorReason(errno));
      return std::nullopt;
    }
    prepared.existed = true;
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    *result = failure(file.path, fileErrorReason(errno));
    return std::nullopt;
  }

  const int fd = createBeside(target, &prepared.temp);
  if (fd < 0) {
    *result = failure(file.path, fileErrorReason(errno));
    return std::nullopt;
  }
  bool ok = (!prepared.existed || ::fchmod(fd, mode) == 0) && writeAll(fd, file.bytes) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(prepared.temp.constData());
    *result = failure(file.path, fileErrorReason(error));
    return std::nullopt;
  }
  return prepared;
}

// A second name for an existing target, so that a replaced file can be put
// back. A hard link costs no space; where links are not possible the target
// is moved aside instead.
struct Backup {
  QByteArray name;
  bool moved = false;
};

std::optional<Backup> keepOld(const Prepared& p) {
  Backup backup;
  backup.name = tempNameBeside(QFile::decodeName(p.target));
  if (::link(p.target.constData(), backup.name.constData()) == 0) return backup;
  if (::rename(p.target.constData(), backup.name.constData()) == 0) {
    backup.moved = true;
    return backup;
  }
  return std::nullopt;
}

}  // namespace

QString WriteResult::message() const {
  return QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(failedPath), reason);
}

QString notRegularFileReason() { return QStringLiteral("это не обычный файл (устройство, канал или папка)"); }

QString fileErrorReason(int error) {
  switch (error) {
    case ENOSPC: return QStringLiteral("нет места на диске");
    case EDQUOT: return QStringLiteral("превышена дисковая квота");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на запись");
    case EROFS: return QStringLiteral("диск доступен только для чтения");
    case ENOENT: return QStringLiteral("папка не найдена");
    case ENOTDIR: return QStringLiteral("путь проходит через файл, а не папку");
    case EISDIR: return QStringLiteral("это папка");
    case EIO: return QStringLiteral("ошибка ввода-вывода");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя");
    default: return QString::fromLocal8Bit(std::strerror(error));
  }
}

WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes) {
  return writeFilesAtomically({FileContent{path, bytes}});
}

WriteResult writeFilesAtomically(const std::vector<FileContent>& files) {
  WriteResult result;
  std::vector<Prepared> ready;
  for (const FileContent& file : files) {
    std::optional<Prepared> p = prepare(file, &result);
    if (!p) {
      for (const Prepared& done : ready) ::unlink(done.temp.constData());
      return result;
    }
    ready.push_back(std::move(*p));
  }

  // One file needs no way back: the rename either happens or not.
  const bool keepOldFiles = ready.size() > 1;
  std::vector<std::optional<Backup>> backups;
  for (std::size_t i = 0; i < ready.size(); ++i) {
    const Prepared& p = ready[i];
    std::optional<Backup> backup;
    int error = 0;
    if (keepOldFiles && p.existed) {
      backup = keepOld(p);
      if (!backup) error = errno;
    }
    if (error == 0 && ::rename(p.temp.constData(), p.target.constData()) != 0) {
      error = errno;
      if (backup && backup->moved) ::rename(backup->name.constData(), p.target.constData());
    }
    if (error != 0) {
      result = failure(files[i].path, fileErrorReason(error));
      for (std::size_t j = i; j < ready.size(); ++j) ::unlink(ready[j].temp.constData());
      if (backup && !backup->moved) ::unlink(backup->name.constData());
      // Put back what this call already replaced.
      for (std::size_t j = 0; j < i; ++j) {
        if (backups[j])
          ::rename(backups[j]->name.constData(), ready[j].target.constData());
        else
          ::unlink(ready[j].target.constData());
      }
      return result;
    }
    backups.push_back(std::move(backup));
  }
  for (std::size_t i = 0; i < ready.size(); ++i) {
    if (backups[i]) ::unlink(backups[i]->name.constData());
    syncFolderOf(ready[i].target);
  }
  return result;
}

void setWriteCallForTesting(WriteCall call) { g_write = call; }

}  // namespace suite
