#pragma once
// Where a transmitter programmer keeps its settings file: in the program's
// own folder, as on Windows, or, when that folder cannot be written or the
// program is an installed one (<prefix>/share/quellor beside its
// <prefix>/bin), in the user's configuration folder for the program.
// A file shipped beside an installed program is then read until the user's
// own copy exists.
//
// One program writes a settings file at a time: a window takes the file's
// lock (suite::EditorLock) at start. A second copy of the program (or another
// program over the same file) then only reads it, and every save of the
// settings (runSettingsTask over the place) is skipped in it, so that two
// copies do not overwrite each other's saved objects.
#include <QString>

#include <memory>

namespace suite {
class EditorLock;
}

namespace tx {

struct SettingsPlace {
  QString path;          // the file that is read and written
  QString readFallback;  // read when path does not exist yet (may be empty)
  bool inUserFolder = false;
  // The program that writes the file when it is not this one ("txrvkex
  // (процесс 1234)"): this copy then only reads it. Empty when this copy
  // holds the lock, when it took none (--image, tests) and when no lock can
  // be made here (no runtime folder): it writes the file then, as before.
  QString otherWriter{};
  // The lock this copy holds, for as long as a copy of the place lives.
  std::shared_ptr<const suite::EditorLock> lock{};

  bool readOnly() const { return !otherWriter.isEmpty(); }
};

// programDir: the running executable's folder; userDir: the per-program
// configuration folder; fileName: for example "RVK_Ex.dat".
SettingsPlace resolveSettingsPlace(const QString& programDir, const QString& userDir, const QString& fileName);

// The same with the real folders: QCoreApplication::applicationDirPath() and
// <user configuration folder>/quellor/<programName>.
SettingsPlace settingsPlaceFor(const QString& programName, const QString& fileName);

// Takes the lock of the place's file for `program` (its id, as the other
// copy is told it). Held by another program: the place becomes read-only
// (otherWriter). A lock that cannot be made leaves the place as it was, and
// a place that holds its lock already keeps it.
void takeSettingsLock(SettingsPlace& place, const QString& program);

}  // namespace tx
