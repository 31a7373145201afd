#include "Routes.h"

#include "SystemFiles.h"

namespace suite::connection {
namespace {

constexpr int kMaxProcesses = 8192;
constexpr int kMaxDescriptors = 1024;

bool isNumber(const QString& s) {
  bool ok = false;
  s.toUInt(&ok);
  return ok;
}

}  // namespace

QStringList processesHolding(const QString& node) {
  QStringList holders;
  const auto pids = listDirectory(QStringLiteral("/proc/"), kMaxProcesses);
  if (!pids) return holders;
  for (const QString& pid : *pids) {
    if (!isNumber(pid)) continue;
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    const auto fds = listDirectory(fdDir, kMaxDescriptors);
    if (!fds) continue;
    for (const QString& fd : *fds) {
      if (linkText(fdDir + QLatin1Char('/') + fd) != node) continue;
      const QString name = readAttribute(QStringLiteral("/proc/%1/comm").arg(pid)).value_or(QStringLiteral("?"));
      holders << QStringLiteral("%1 (PID %2)").arg(name, pid);
      break;
    }
  }
  return holders;
}

}  // namespace suite::connection
