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
  int error = 0;       // the errno value behind the reason, 0 when there is none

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

// Creates a new file and never replaces one: the bytes are written whole
// beside it and then given the name only if the name is still free. When a
// file (or a link) of that name appeared meanwhile, it is left as it is and
// the result's error is EEXIST. The name never holds a part of the bytes.
WriteResult createFileAtomically(const QString& path, const QByteArray& bytes);

// Whether a later write of path can start: the target is a regular file (or
// not there yet) that may be replaced, and a file can be made beside it.
// Checked before a long run whose result is written only at its end.
WriteResult checkWritable(const QString& path);

// The user's words for an errno value of a failed file operation.
QString fileErrorReason(int error);
// The user's words for a path that names a device, a FIFO or a folder.
QString notRegularFileReason();

// Writes every byte to fd through the write call below (a short write goes
// on where it stopped); false with errno set when it cannot.
bool writeWhole(int fd, const QByteArray& bytes);

// The low-level write call, replaceable in tests that inject a fault where no
// small filesystem can be mounted. nullptr restores ::write.
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
void setWriteCallForTesting(WriteCall call);

}  // namespace suite
