#pragma once
// Whether the user may read and write a device node, judged from its owner,
// mode and access list against the user's groups, never by opening it.
#include "SystemFiles.h"
#include "UserGroups.h"

#include <QString>

namespace suite::connection {

struct AccessJudgement {
  bool granted = false;
  QString reason;  // why not
  QString fix;     // what to do when a group would grant it
  bool groupWouldGrant = false;
};

AccessJudgement judgeReadWrite(const QString& node, const NodeStatus& status, const AclEntries& acl,
                               const UserGroups& user);

// The step after a usermod: the new group counts from the next login.
QString joinGroupFix(const QString& group);

}  // namespace suite::connection
