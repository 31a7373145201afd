#include "core/SameFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace suite {
namespace {

// The file a path names with links and "."/".." resolved; for a file that is
// not there yet, its folder resolved and its name. Empty when the folder is
// not there either.
QString resolvedPath(const QString& path, int linksLeft = 8) {
  const QFileInfo info(path);
  if (info.exists()) return info.canonicalFilePath();
  // A link to a file not there yet: a write creates the file it points to.
  if (info.isSymLink() && linksLeft > 0) {
    const QString target = info.symLinkTarget();
    return target.isEmpty() ? QString() : resolvedPath(target, linksLeft - 1);
  }
  const QString folder = info.absoluteDir().canonicalPath();
  return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
}

}  // namespace

bool sameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const QString first = resolvedPath(a);
  if (!first.isEmpty() && first == resolvedPath(b)) return true;
  struct stat sa {}, sb {};
  return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace suite
