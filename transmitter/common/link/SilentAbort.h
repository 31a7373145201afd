#pragma once
// "Show a message, then abort the current action silently": thrown after the
// message has been shown, so that the handler's clean-up runs and no second
// message follows. Caught at the form's command boundary, never shown.
#include <exception>

namespace tx {

class SilentAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "operation aborted after its message"; }
};

}  // namespace tx
