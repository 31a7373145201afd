#pragma once
// Raised when the parallel port cannot be used: a ppdev call failed (for
// example the adapter was unplugged), a port number does not exist, or a
// simulated fault was injected. The message is the text shown to the user.
#include <QString>

#include <stdexcept>

namespace quellor::isp {

class PortError : public std::runtime_error {
 public:
  explicit PortError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

}  // namespace quellor::isp
