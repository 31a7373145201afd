#pragma once
// Where an installed program finds the data installed with it (factory
// images, transmitter templates): <prefix>/share/quellor, reached from the
// program's own folder <prefix>/bin, so that an install under any prefix
// (/usr, /opt/quellor, a test root) works without a path built in. The
// install rules (cmake/Packaging.cmake) put the data there.
#include <QDir>
#include <QString>

namespace suite {

inline constexpr char kDataFromProgramFolder[] = "../share/quellor";

// The installed data folder of the program in programDir, with subfolder
// appended ("firmware", "templates"); the folder need not exist.
inline QString installedDataFolder(const QString& programDir, const QString& subfolder) {
  const QDir data(QDir(programDir).filePath(QLatin1String(kDataFromProgramFolder)));
  return QDir::cleanPath(data.filePath(subfolder));
}

}  // namespace suite
