#pragma once
// "Service the window message queue": called inside every wait so that the
// window stays responsive. The program passes QCoreApplication::processEvents,
// tests pass a callback or nothing.
#include <functional>

namespace suite {

using EventPump = std::function<void()>;

inline void pumpEvents(const EventPump& pump) {
  if (pump) pump();
}

}  // namespace suite
