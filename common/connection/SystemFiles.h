#pragma once
// Reads of /sys, /dev and /proc for the connection check that can neither
// hang nor take much memory: only regular files are opened (never a device
// node or a FIFO), and only so many bytes or entries are read. What cannot be
// read comes back empty, and the caller reports that route as unknown.
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <optional>
#include <utility>
#include <vector>

namespace suite::connection {

// Sysfs attributes are at most a page; a longer file is not one.
inline constexpr qsizetype kMaxAttributeBytes = 4096;
inline constexpr int kMaxDirectoryEntries = 4096;

// The text of a small regular file, trimmed: nothing when the file is missing,
// is not a regular file, cannot be read or is longer than kMaxAttributeBytes.
std::optional<QString> readAttribute(const QString& path);
// The names in a directory (without "." and ".."), sorted, at most `limit`:
// nothing when it cannot be opened.
std::optional<QStringList> listDirectory(const QString& path, int limit = kMaxDirectoryEntries);
// Where a symbolic link leads, as an absolute path that exists: nothing for a
// link to nowhere or a path that is not there.
std::optional<QString> resolvePath(const QString& path);
// The text of a symbolic link itself; nothing when `path` is not a link.
std::optional<QString> linkText(const QString& path);
// The texts of the symbolic links in a directory (a /proc/PID/fd folder), at
// most `limit`, each read relative to the open directory.
QStringList linkTextsIn(const QString& directory, int limit);
bool isDirectory(const QString& path);

// A device node as stat() shows it; nothing when there is no such path.
struct NodeStatus {
  bool characterDevice = false;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;  // permission bits only
};
std::optional<NodeStatus> nodeStatus(const QString& path);

// The user and group entries of the node's access control list (what udev's
// "uaccess" grants the user at the seat), read from its extended attribute.
struct AclEntries {
  std::vector<std::pair<uid_t, mode_t>> users;
  std::vector<std::pair<gid_t, mode_t>> groups;
};
AclEntries nodeAcl(const QString& path);

}  // namespace suite::connection
