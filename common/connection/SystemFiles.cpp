/*
 * Gives bounded, read-only access to sysfs, procfs and /dev through plain POSIX calls. Each
 * failure becomes an empty optional or an empty list rather than an error. Every reader caps what
 * it takes (attribute size, directory entries, link text length, ACL entries), so a huge or odd
 * entry cannot stall the check. No device node is opened for reading.
 */
#include "SystemFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace suite::connection {

std::optional<QString> readAttribute(const QString& path) {
  const QByteArray name = path.toLocal8Bit();
  struct stat st {};
  // stat before open: a device node or a FIFO is never opened.
  if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // O_NONBLOCK and O_NOCTTY keep the open from waiting or taking a terminal if the path was
  // swapped for a node before the fstat check.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  // The path may have changed between stat and open.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  QByteArray bytes;
  char buffer[1024];
  bool tooLong = false;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried rather than taken as a failure.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
    // Reading stops as soon as the size passes kMaxAttributeBytes; an oversized attribute then
    // gives nothing rather than a cut-off value.
    if (bytes.size() > kMaxAttributeBytes) {
      tooLong = true;
      break;
    }
  }
  ::close(fd);
  if (tooLong) return std::nullopt;
  // Trimmed, so a sysfs value of "none\n" compares equal to "none".
  return QString::fromUtf8(bytes).trimmed();
}

std::optional<QStringList> listDirectory(const QString& path, int limit) {
  DIR* dir = ::opendir(path.toLocal8Bit().constData());
  if (dir == nullptr) return std::nullopt;
  QStringList names;
  // The limit applies before the sort, so a cut listing holds the first entries readdir returned,
  // not the first by name.
  while (names.size() < limit) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names << QString::fromLocal8Bit(entry->d_name);
  }
  ::closedir(dir);
  names.sort();
  return names;
}

std::optional<QString> resolvePath(const QString& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.toLocal8Bit().constData(), resolved) == nullptr) return std::nullopt;
  return QString::fromLocal8Bit(resolved);
}

std::optional<QString> linkText(const QString& path) {
  char target[PATH_MAX];
  // readlink writes no terminator, so the returned length n bounds the text.
  const ssize_t n = ::readlink(path.toLocal8Bit().constData(), target, sizeof target - 1);
  if (n < 0) return std::nullopt;
  return QString::fromLocal8Bit(target, static_cast<qsizetype>(n));
}

QStringList linkTextsIn(const QString& directory, int limit) {
  QStringList texts;
  DIR* dir = ::opendir(directory.toLocal8Bit().constData());
  if (dir == nullptr) return texts;
  for (int seen = 0; seen < limit; ++seen) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    char target[PATH_MAX];
    // Entries that are not links, including "." and "..", give n < 0 and are skipped, but they
    // still count toward the limit.
    const ssize_t n = ::readlinkat(::dirfd(dir), entry->d_name, target, sizeof target - 1);
    if (n > 0) texts << QString::fromLocal8Bit(target, static_cast<qsizetype>(n));
  }
  ::closedir(dir);
  return texts;
}

bool isDirectory(const QString& path) {
  struct stat st {};
  return ::stat(path.toLocal8Bit().constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<NodeStatus> nodeStatus(const QString& path) {
  struct stat st {};
  if (::stat(path.toLocal8Bit().constData(), &st) != 0) return std::nullopt;
  NodeStatus status;
  status.characterDevice = S_ISCHR(st.st_mode);
  status.owner = st.st_uid;
  status.group = st.st_gid;
  // Only the permission and special bits are kept; the file type is carried by characterDevice.
  status.mode = st.st_mode & 07777;
  return status;
}

AclEntries nodeAcl(const QString& path) {
  // The POSIX ACL in its extended attribute: a 4-byte version (2), then
  // entries of tag (16 bits), permissions (16 bits) and id (32 bits).
  constexpr std::uint16_t kUser = 0x02;
  constexpr std::uint16_t kGroup = 0x08;
  AclEntries acl;
  unsigned char bytes[4 + 8 * 64];
  const ssize_t n = ::getxattr(path.toLocal8Bit().constData(), "system.posix_acl_access", bytes, sizeof bytes);
  // No ACL, an unreadable attribute, or one too large for the buffer (getxattr then fails) gives
  // empty lists, so only the mode decides.
  if (n < 4) return acl;
  std::uint32_t version = 0;
  std::memcpy(&version, bytes, 4);
  if (version != 2) return acl;
  // Only whole 8-byte entries are read; memcpy takes each field in the machine's byte order
  // without relying on alignment.
  for (ssize_t at = 4; at + 8 <= n; at += 8) {
    std::uint16_t tag = 0;
    std::uint16_t perm = 0;
    std::uint32_t id = 0;
    std::memcpy(&tag, bytes + at, 2);
    std::memcpy(&perm, bytes + at + 2, 2);
    std::memcpy(&id, bytes + at + 4, 4);
    // Entries with other tags are skipped, since judgeReadWrite reads owner, group and other from
    // the mode.
    if (tag == kUser) acl.users.emplace_back(static_cast<uid_t>(id), static_cast<mode_t>(perm));
    if (tag == kGroup) acl.groups.emplace_back(static_cast<gid_t>(id), static_cast<mode_t>(perm));
  }
  return acl;
}

}  // namespace suite::connection
