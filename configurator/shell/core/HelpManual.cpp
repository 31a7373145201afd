#include "HelpManual.h"

#include <QFile>

namespace quellor {

HelpManual::HelpManual(const QString& resource) {
  if (!dir_.isValid()) return;
  const QString target = dir_.filePath(QStringLiteral("quellor.html"));
  if (QFile::copy(resource, target)) {
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    path_ = target;
  }
}

}  // namespace quellor
