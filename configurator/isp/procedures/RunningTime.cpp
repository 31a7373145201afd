/*
 * Shows the elapsed time of a run, updated only when the whole seconds change.
 */
#include "RunningTime.h"

#include "ElapsedTime.h"

namespace quellor::isp {

void RunningTime::start() {
  start_ = clock_.nowNanoseconds();
  shownSeconds_ = 0;
  running_ = true;
  view_.setElapsedTime(formatElapsed(0));
}

void RunningTime::tick() {
  if (!running_) return;
  const std::int64_t elapsed = elapsedNanoseconds();
  const std::int64_t seconds = elapsed / 1'000'000'000;
  // For example, 2.7 s gives 2 seconds. That is shown once and then skipped until 3 s, so the
  // panel is not redrawn on every step.
  if (seconds <= shownSeconds_) return;
  shownSeconds_ = seconds;
  view_.setElapsedTime(formatElapsed(elapsed));
}

std::int64_t RunningTime::elapsedNanoseconds() const { return clock_.nowNanoseconds() - start_; }

}  // namespace quellor::isp
