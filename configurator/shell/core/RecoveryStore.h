#pragma once
// Recovery copies of unsaved work. While the open configuration has unsaved
// edits, the window keeps a copy of it (the configuration file's text, the
// model and the file it belongs to) in the user's state folder
// ($XDG_STATE_HOME/quellor/recovery, ~/.local/state/quellor/recovery by
// default); a save or a clean close removes it. A copy whose process is no
// longer running is what a crash, a kill or a dead battery left behind, and
// is offered at the next start. Each process writes its own copy, named after
// its process id and start time, so a reused process id is never taken for
// the process that wrote the copy.
#include "core/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace quellor {

struct RecoveryCopy {
  QString path;          // the recovery file
  bool damaged = false;  // not a recovery copy, or cut short: offered for deletion only
  QString documentFile;  // the configuration file it belongs to; empty for one never saved
  QString modelClass;    // "TTarsel"
  QDateTime time;        // when it was written
  QByteArray text;       // the configuration file's text
};

class RecoveryStore {
 public:
  // The folder of the user's recovery copies.
  static QString defaultFolder();

  explicit RecoveryStore(QString folder = defaultFolder());

  // Writes this process's copy, replacing its previous one whole. A failure
  // says why (the folder cannot be made or written).
  suite::Result<void> save(const QString& documentFile, const QString& modelClass, const QByteArray& text);
  // Removes this process's copy, if there is one.
  void remove();
  bool holdsCopy() const { return written_; }

  // The copies left by processes that are no longer running, oldest first.
  std::vector<RecoveryCopy> leftovers() const;
  // Deletes a copy (after it was restored or the user let it go).
  static void discard(const RecoveryCopy& copy);

  // The recovery file's bytes for a copy (what save writes), and a copy read
  // back from such bytes; exposed for the tests of damaged files.
  static QByteArray encode(const RecoveryCopy& copy, qint64 pid, qint64 start);
  static RecoveryCopy decode(const QString& path, const QByteArray& bytes);

 private:
  QString ownPath() const;

  QString folder_;
  bool written_ = false;
};

// The start time of a running process in clock ticks since boot (field 22
// of /proc/PID/stat); 0 when there is no such process.
qint64 processStartTime(qint64 pid);

}  // namespace quellor
