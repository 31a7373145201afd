#pragma once
// The deferred refresh of dependent rows. An edit does not change other rows
// itself; it arms the refresh with a tag that names a rule set, and the rule
// set runs one interval later, after the edit has returned. Arming again
// while armed only replaces the tag: the refresh never moves further away,
// so several edits within one interval give one refresh, one interval after
// the first of them.
//
// The timer lives in the window. This object remembers when the refresh was
// armed, so the window (or a test with its own clock) can ask whether it is
// due at a given time.
#include <chrono>
#include <optional>

namespace quellor {

class DependentRowRefresh {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;
  static constexpr std::chrono::milliseconds kInterval{100};

  // Returns true when this call started the interval (the refresh was idle).
  bool arm(int tag, TimePoint now);
  bool armed() const { return armedAt_.has_value(); }
  // The tag of the pending refresh, 0 when idle.
  int tag() const { return tag_; }
  std::optional<TimePoint> dueAt() const;
  bool isDue(TimePoint now) const;
  // Time left until the refresh is due (zero when due or idle).
  std::chrono::milliseconds remaining(TimePoint now) const;
  // Ends the pending refresh and returns its tag (0 when idle).
  int take();

 private:
  std::optional<TimePoint> armedAt_;
  int tag_ = 0;
};

}  // namespace quellor
