#pragma once
// Where a transmitter programmer keeps its settings file: in the program's
// own folder, as on Windows, or, when that folder cannot be written or the
// program is an installed one (<prefix>/share/quellor beside its
// <prefix>/bin), in the user's configuration folder for the program.
// A file shipped beside an installed program is then read until the user's
// own copy exists.
#include <QString>

namespace tx {

struct SettingsPlace {
  QString path;          // the file that is read and written
  QString readFallback;  // read when path does not exist yet (may be empty)
  bool inUserFolder = false;
};

// programDir: the running executable's folder; userDir: the per-program
// configuration folder; fileName: for example "RVK_Ex.dat".
SettingsPlace resolveSettingsPlace(const QString& programDir, const QString& userDir, const QString& fileName);

// The same with the real folders: QCoreApplication::applicationDirPath() and
// <user configuration folder>/quellor/<programName>.
SettingsPlace settingsPlaceFor(const QString& programName, const QString& fileName);

}  // namespace tx
