#pragma once
// Raising the scheduling priority for the clock measurement and putting it
// back afterwards. The process "priority class" is the nice value, the
// thread priority its scheduling policy and priority.
namespace quellor::isp {

struct SchedulingState {
  int nice = 0;
  int policy = 0;
  int priority = 0;
};

class PriorityControl {
 public:
  virtual ~PriorityControl() = default;
  virtual SchedulingState current() = 0;
  // Highest priority available; best effort (without the privilege to raise
  // it, the priority stays as it is).
  virtual void raise() = 0;
  virtual void restore(const SchedulingState& state) = 0;
};

// The calling thread's real priorities.
PriorityControl& hostPriorityControl();

// Restores the state found at construction when it goes out of scope.
class RaisedPriority {
 public:
  explicit RaisedPriority(PriorityControl& control) : control_(control), saved_(control.current()) {
    control_.raise();
  }
  ~RaisedPriority() { control_.restore(saved_); }
  RaisedPriority(const RaisedPriority&) = delete;
  RaisedPriority& operator=(const RaisedPriority&) = delete;

 private:
  PriorityControl& control_;
  SchedulingState saved_;
};

}  // namespace quellor::isp
