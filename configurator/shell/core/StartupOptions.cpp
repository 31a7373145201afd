#include "StartupOptions.h"

#include <QDir>
#include <QStandardPaths>

namespace quellor {

StartupOptions parseStartupOptions(const QStringList& arguments) {
  StartupOptions options;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg.toLower() == QLatin1String("admin")) options.admin = true;
  }
  return options;
}

SingleInstanceGuard::SingleInstanceGuard(const QString& lockDirectory) {
  QString folder = lockDirectory;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("quellor.lock")));
  // Never stale by age: the first instance may run for days. A lock left by a
  // crashed run is still taken over, because its process no longer exists.
  lock_->setStaleLockTime(0);
  first_ = lock_->tryLock(0);
}

}  // namespace quellor
