#include "UserGroups.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>

namespace suite::connection {

ProcessUserGroups::ProcessUserGroups() : uid_(::getuid()) {
  if (const passwd* pw = ::getpwuid(uid_); pw != nullptr && pw->pw_name != nullptr)
    name_ = QString::fromLocal8Bit(pw->pw_name);
  else
    name_ = QString::number(uid_);
  groups_.push_back(::getgid());
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> more(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, more.data());
    if (got > 0) groups_.insert(groups_.end(), more.begin(), more.begin() + got);
  }
}

bool ProcessUserGroups::inGroup(gid_t group) const {
  return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

QString ProcessUserGroups::groupName(gid_t group) const {
  if (const ::group* gr = ::getgrgid(group); gr != nullptr && gr->gr_name != nullptr)
    return QString::fromLocal8Bit(gr->gr_name);
  return QString::number(group);
}

}  // namespace suite::connection
