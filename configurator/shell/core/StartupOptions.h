#pragma once
// Start-up of the configurator: the command-line options and the guard that
// keeps a second instance from starting.
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace quellor {

struct StartupOptions {
  bool admin = false;  // "admin" in any letter case
};

StartupOptions parseStartupOptions(const QStringList& arguments);

// Held for the life of the program; a second instance cannot take it.
class SingleInstanceGuard {
 public:
  // lockDirectory: where the lock lives (the user's runtime folder by default).
  explicit SingleInstanceGuard(const QString& lockDirectory = QString());
  bool isFirstInstance() const { return first_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  bool first_ = false;
};

}  // namespace quellor
