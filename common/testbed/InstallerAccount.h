#pragma once
// An installer's account for the connection check's tests, which run as
// root: user "monter" (uid 1000), in the groups the test gives, with the
// Debian numbers of the groups that open the ports and cables.
#include "UserGroups.h"

#include <map>
#include <set>

namespace suite::testbed {

inline constexpr gid_t kLp = 7;
inline constexpr gid_t kDialout = 20;
inline constexpr gid_t kPlugdev = 46;
inline constexpr uid_t kInstallerUid = 1000;

class InstallerAccount final : public suite::connection::UserGroups {
 public:
  explicit InstallerAccount(std::set<gid_t> groups) : groups_(std::move(groups)) {}
  uid_t userId() const override { return kInstallerUid; }
  QString userName() const override { return QStringLiteral("monter"); }
  bool inGroup(gid_t group) const override { return groups_.count(group) != 0; }
  QString groupName(gid_t group) const override {
    static const std::map<gid_t, QString> names{
        {0, QStringLiteral("root")}, {kLp, QStringLiteral("lp")}, {kDialout, QStringLiteral("dialout")},
        {kPlugdev, QStringLiteral("plugdev")}};
    const auto it = names.find(group);
    return it != names.end() ? it->second : QString::number(group);
  }

 private:
  std::set<gid_t> groups_;
};

}  // namespace suite::testbed
