#pragma once
// Who the check judges access for: the process's user and the groups it is
// in now (a group added with usermod counts only after the next login). The
// system side asks the C library; tests give a user of their own, since they
// run as root.
#include <QString>

#include <sys/types.h>

#include <vector>

namespace suite::connection {

class UserGroups {
 public:
  virtual ~UserGroups() = default;
  virtual uid_t userId() const = 0;
  virtual QString userName() const = 0;
  // Whether the process has `group` as its primary or a supplementary group.
  virtual bool inGroup(gid_t group) const = 0;
  // The group's name, or its number when the system has no name for it.
  virtual QString groupName(gid_t group) const = 0;
};

// The running process: getuid/getgid/getgroups, getpwuid, getgrgid.
class ProcessUserGroups final : public UserGroups {
 public:
  ProcessUserGroups();
  uid_t userId() const override { return uid_; }
  QString userName() const override { return name_; }
  bool inGroup(gid_t group) const override;
  QString groupName(gid_t group) const override;

 private:
  uid_t uid_;
  QString name_;
  std::vector<gid_t> groups_;
};

}  // namespace suite::connection
