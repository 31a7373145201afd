/*
 * Finds the processes that have a node open by reading the fd links of each numeric /proc entry.
 * The link texts are compared with the node path exactly, and each hit is named by its comm.
 */
#include "Routes.h"

#include "SystemFiles.h"

namespace suite::connection {
namespace {

// Caps on the entries read, so one pass stays bounded on a busy system; processes or descriptors
// past these caps are not seen.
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
    if (!linkTextsIn(QStringLiteral("/proc/%1/fd").arg(pid), kMaxDescriptors).contains(node)) continue;
    const QString name = readAttribute(QStringLiteral("/proc/%1/comm").arg(pid)).value_or(QStringLiteral("?"));
    holders << QStringLiteral("%1 (PID %2)").arg(name, pid);
  }
  return holders;
}

}  // namespace suite::connection
