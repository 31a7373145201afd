#pragma once
// Whole-file writes that leave either the old file or the new one, never a
// part of either. The bytes go to a temporary file beside the target; every
// write, the flush to the disk and the close are checked, and only then is the
// temporary renamed over the target. A full disk, a missing right or a target
// that is not a regular file (a device, a FIFO, a folder) leaves the old file
// as it was and gives a reason to show the user.
//
// A symbolic link to a regular file is followed: the file it points at is
// replaced and the link stays.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <vector>

namespace suite {

struct FileContent {
  QString path;
  QByteArray bytes;
};

struct WriteResult {
  QString failedPath;  // the file that could not be written
  QString reason;      // why, for the user; empty when everything was written

  bool ok() const { return reason.isEmpty(); }
  explicit operator bool() const { return ok(); }
  // "Не удалось записать файл PATH: REASON".
  QString message() const;
};

WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes);

// All of the files or none of them: each is written aside first, the targets
// are replaced only when every one is ready, and a replacement that fails puts
// back the files replaced before it.
WriteResult writeFilesAtomically(const std::vector<FileContent>& files);

// The user's words for an errno value of a failed file operation.
QString fileErrorReason(int error);
// The user's words for a path that names a device, a FIFO or a folder.
QString notRegularFileReason();

// The low-level write call, replaceable in tests that inject a fault where no
// small filesystem can be mounted. nullptr restores ::write.
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
void setWriteCallForTesting(WriteCall call);

}  // namespace suite
