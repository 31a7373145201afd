/*
 * Judges read-write access to a device node from its stat status and ACL entries without opening
 * it, and turns a refusal into a reason and, where a group would help, a fix. nodeUsable chains
 * the three checks a route needs (the node exists, is a character device, is open to the user) and
 * fills the RouteLine at the first that fails. packageRuleFix supplies the fix when no group
 * change would help.
 */
#include "NodeAccess.h"

#include "Routes.h"

namespace suite::connection {
namespace {

// Both the read (4) and write (2) bits of one class must be set; the caller shifts the mode so the
// class is in the low bits, e.g. 0660 >> 3 gives 066, and 066 & 6 is 6.
bool readWrite(mode_t bits) { return (bits & 6) == 6; }

// Only the permission bits, as three zero-padded octal digits after a 0: mode 0660 gives "0660".
QString modeText(mode_t mode) { return QStringLiteral("0%1").arg(mode & 0777, 3, 8, QLatin1Char('0')); }

}  // namespace

QString joinGroupFix(const QString& group) {
  return QStringLiteral("sudo usermod -aG %1 $USER, затем выйдите из системы и войдите снова").arg(group);
}

AccessJudgement judgeReadWrite(const QString& node, const NodeStatus& status, const AclEntries& acl,
                               const UserGroups& user) {
  AccessJudgement j;
  const uid_t uid = user.userId();
  // Any one source granting is enough: root, the owner bits, the group bits, the other bits, or a
  // named user or group ACL entry.
  if (uid == 0) j.granted = true;
  if (status.owner == uid && readWrite(status.mode >> 6)) j.granted = true;
  if (user.inGroup(status.group) && readWrite(status.mode >> 3)) j.granted = true;
  if (readWrite(status.mode)) j.granted = true;
  for (const auto& [id, perm] : acl.users)
    if (id == uid && readWrite(perm)) j.granted = true;
  for (const auto& [id, perm] : acl.groups)
    if (user.inGroup(id) && readWrite(perm)) j.granted = true;
  if (j.granted) return j;

  const QString group = user.groupName(status.group);
  // Joining the group is offered only when the group class has both bits and the group id is not
  // 0; otherwise no fix is set here and nodeUsable falls back to packageRuleFix.
  j.groupWouldGrant = readWrite(status.mode >> 3) && status.group != 0;
  if (j.groupWouldGrant) {
    j.reason = QStringLiteral("нет доступа: %1 открыт только группе %2 (права %3), пользователь %4 не входит в нее")
                   .arg(node, group, modeText(status.mode), user.userName());
    j.fix = joinGroupFix(group);
  } else {
    j.reason = QStringLiteral("нет доступа: %1 открыт только пользователю %2 (группа %3, права %4)")
                   .arg(node, status.owner == 0 ? QStringLiteral("root") : QString::number(status.owner), group,
                        modeText(status.mode));
  }
  return j;
}

QString packageRuleFix(RouteKind kind) {
  if (kind == RouteKind::ParallelPort)
    return QStringLiteral("установите пакет программы: его правило udev 60-quellor.rules открывает порты группе lp");
  return QStringLiteral("установите пакет программы: его правило udev 60-quellor.rules открывает последовательные "
                        "порты группе dialout; после этого ") +
         joinGroupFix(QStringLiteral("dialout"));
}

bool nodeUsable(RouteLine& line, const QString& node, const UserGroups& user, const QString& missingFix) {
  const auto status = nodeStatus(node);
  // A missing node keeps the state the caller gave the line and takes the route's own fix.
  if (!status) {
    line.reason = QStringLiteral("нет устройства %1").arg(node);
    line.fix = missingFix;
    return false;
  }
  // Something other than a character device at the node's path is reported as Unknown, with no
  // fix.
  if (!status->characterDevice) {
    line.state = RouteState::Unknown;
    line.reason = QStringLiteral("%1 не является устройством").arg(node);
    return false;
  }
  const AccessJudgement access = judgeReadWrite(node, *status, nodeAcl(node), user);
  if (!access.granted) {
    line.reason = access.reason;
    line.fix = access.groupWouldGrant ? access.fix : packageRuleFix(line.kind);
    return false;
  }
  return true;
}

}  // namespace suite::connection
