#include "DependentRowRefresh.h"

namespace quellor {

bool DependentRowRefresh::arm(int tag, TimePoint now) {
  tag_ = tag;
  if (armedAt_) return false;
  armedAt_ = now;
  return true;
}

std::optional<DependentRowRefresh::TimePoint> DependentRowRefresh::dueAt() const {
  if (!armedAt_) return std::nullopt;
  return *armedAt_ + kInterval;
}

bool DependentRowRefresh::isDue(TimePoint now) const { return armedAt_ && now >= *armedAt_ + kInterval; }

std::chrono::milliseconds DependentRowRefresh::remaining(TimePoint now) const {
  if (!armedAt_ || isDue(now)) return std::chrono::milliseconds::zero();
  return std::chrono::ceil<std::chrono::milliseconds>(*armedAt_ + kInterval - now);
}

int DependentRowRefresh::take() {
  const int tag = armedAt_ ? tag_ : 0;
  armedAt_.reset();
  tag_ = 0;
  return tag;
}

}  // namespace quellor
