#pragma once
// One editor per file on this machine. A program that edits a file takes
// its lock: a lock file in the user's runtime folder (not beside the file,
// so read-only folders and shared drives still work), named after the file's
// full path and held with a kernel lock for as long as the program keeps it.
// A second program is told who holds it. The kernel drops the lock when its
// process ends, however it ends, so a lock left by a dead process is taken
// over; a reused process id cannot keep it.
#include <QString>

namespace suite {

class EditorLock {
 public:
  enum class State {
    Held,         // this object holds the lock
    HeldByOther,  // another program (or another window of this one) holds it
    Unavailable,  // no lock can be made here (no runtime folder): editing goes on unguarded
  };

  // Takes the lock of `file` for `program` (its name as the other side is
  // told it, e.g. "Quellor").
  static EditorLock take(const QString& file, const QString& program);

  EditorLock() = default;
  EditorLock(EditorLock&& other) noexcept;
  EditorLock& operator=(EditorLock&& other) noexcept;
  EditorLock(const EditorLock&) = delete;
  EditorLock& operator=(const EditorLock&) = delete;
  ~EditorLock();

  State state() const { return state_; }
  bool held() const { return state_ == State::Held; }
  // Who holds it, for HeldByOther: "Quellor (процесс 1234)".
  QString holder() const { return holder_; }
  qint64 holderPid() const { return holderPid_; }
  // Gives the lock up (nothing when it is not held).
  void release();

  // The lock file of a file (for tests and for the messages).
  static QString lockPathOf(const QString& file);

 private:
  State state_ = State::Unavailable;
  int fd_ = -1;
  QString holder_;
  qint64 holderPid_ = 0;
};

// Held while a file is checked and written, so that two writers that take
// it (quellor-cli set, the window's save) never interleave their check and
// their write: the second waits until the first is done. Without a runtime
// folder nothing is held.
class FileWriteGuard {
 public:
  explicit FileWriteGuard(const QString& file);
  FileWriteGuard(const FileWriteGuard&) = delete;
  FileWriteGuard& operator=(const FileWriteGuard&) = delete;
  ~FileWriteGuard();

 private:
  int fd_ = -1;
};

}  // namespace suite
