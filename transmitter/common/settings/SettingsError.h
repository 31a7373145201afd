#pragma once
// A settings file that cannot be read or written. Carries the Russian text the
// program shows; the task that ran into it ends without writing anything.
#include <QString>

#include <stdexcept>

namespace tx {

class SettingsError : public std::runtime_error {
 public:
  explicit SettingsError(QString message)
      : std::runtime_error(message.toStdString()), message_(std::move(message)) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

}  // namespace tx
