#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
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

bool writeAllBytes(int fd, const QByteArray& bytes) {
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

WriteResult failure(const QString& path, QString reason) { return WriteResult{path, std::move(reason), 0}; }

WriteResult failure(const QString& path, int error) { return WriteResult{path, fileErrorReason(error), error}; }

// Whether a save may replace target (the file path names, a link already
// followed): a regular file that may be written, or no file yet. Gives the
// old file's rights in *mode when there is one.
bool checkTarget(const QString& path, const QByteArray& target, bool* existed, mode_t* mode, WriteResult* result) {
  struct stat st {};
  *existed = false;
  if (::stat(target.constData(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      *result = failure(path, notRegularFileReason());
      return false;
    }
    // Renaming over a read-only file would succeed: refuse it as writing in
    // place would.
    if (::access(target.constData(), W_OK) != 0) {
      *result = failure(path, errno);
      return false;
    }
    *existed = true;
    *mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    *result = failure(path, errno);
    return false;
  }
  return true;
}

// Writes bytes into fd and makes them durable; closes fd. errno tells why
// when it fails.
bool fillAndClose(int fd, const QByteArray& bytes, std::optional<mode_t> mode) {
  bool ok = (!mode || ::fchmod(fd, *mode) == 0) && writeAllBytes(fd, bytes) && ::fsync(fd) == 0;
  const int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) return false;
  errno = error;
  return ok;
}

// Writes bytes into a temporary file beside the target of path.
std::optional<Prepared> prepare(const FileContent& file, WriteResult* result) {
  Prepared prepared;
  const QString target = targetOf(file.path);
  prepared.target = nativeName(target);
  mode_t mode = 0;
  if (!checkTarget(file.path, prepared.target, &prepared.existed, &mode, result)) return std::nullopt;

  const int fd = createBeside(target, &prepared.temp);
  if (fd < 0) {
    *result = failure(file.path, errno);
    return std::nullopt;
  }
  if (!fillAndClose(fd, file.bytes, prepared.existed ? std::optional<mode_t>(mode) : std::nullopt)) {
    const int error = errno;
    ::unlink(prepared.temp.constData());
    *result = failure(file.path, error);
    return std::nullopt;
  }
  return prepared;
}

// Gives the new name to a file made beside it unless the name is taken.
// A hard link does it on most filesystems; where links are not possible a
// rename that refuses to replace does.
int nameWithoutReplacing(const QByteArray& temp, const QByteArray& target) {
  if (::link(temp.constData(), target.constData()) == 0) {
    ::unlink(temp.constData());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return 0;
  return errno;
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
    case EEXIST: return QStringLiteral("файл с таким именем уже есть");
    case EPIPE: return QStringLiteral("канал закрыт читающей стороной");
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
      result = failure(files[i].path, error);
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

WriteResult createFileAtomically(const QString& path, const QByteArray& bytes) {
  const QString target = QFileInfo(path).absoluteFilePath();
  const QByteArray name = nativeName(target);
  QByteArray temp;
  const int fd = createBeside(target, &temp);
  if (fd < 0) return failure(path, errno);
  if (!fillAndClose(fd, bytes, std::nullopt)) {
    const int error = errno;
    ::unlink(temp.constData());
    return failure(path, error);
  }
  int error = nameWithoutReplacing(temp, name);
  if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
    // A filesystem with neither links nor such renames: the file is created
    // under its name, exclusively, and removed again if it cannot be filled.
    ::unlink(temp.constData());
    const int direct = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (direct < 0) return failure(path, errno);
    if (fillAndClose(direct, bytes, std::nullopt)) {
      syncFolderOf(name);
      return {};
    }
    error = errno;
    ::unlink(name.constData());
    return failure(path, error);
  }
  if (error != 0) {
    ::unlink(temp.constData());
    return failure(path, error);
  }
  syncFolderOf(name);
  return {};
}

WriteResult checkWritable(const QString& path) {
  WriteResult result;
  const QString target = targetOf(path);
  bool existed = false;
  mode_t mode = 0;
  if (!checkTarget(path, nativeName(target), &existed, &mode, &result)) return result;
  QByteArray temp;
  const int fd = createBeside(target, &temp);
  if (fd < 0) return failure(path, errno);
  ::close(fd);
  ::unlink(temp.constData());
  return result;
}

void setWriteCallForTesting(WriteCall call) { g_write = call; }

bool writeWhole(int fd, const QByteArray& bytes) { return writeAllBytes(fd, bytes); }

}  // namespace suite
