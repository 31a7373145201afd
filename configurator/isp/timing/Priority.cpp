/*
 * Linux form of PriorityControl. current reads the process nice value and the calling thread's
 * scheduling policy and priority. raise asks for nice -20 and the top SCHED_FIFO priority. restore
 * puts a saved state back. Every failure is only logged, so RaisedPriority's destructor, which
 * calls restore, runs to its end whatever the privileges.
 */
#include "Priority.h"

#include <QtGlobal>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace quellor::isp {
namespace {

class HostPriorityControl final : public PriorityControl {
 public:
  SchedulingState current() override {
    SchedulingState state;
    // getpriority can return -1 as a real nice value, so only a non-zero errno marks a failure.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    // On failure the nice value stays at its default of 0, and restore will later set 0.
    if (nice == -1 && errno != 0) qWarning("getpriority failed: %s", std::strerror(errno));
    else state.nice = nice;
    sched_param param{};
    const int rc = pthread_getschedparam(pthread_self(), &state.policy, &param);
    if (rc != 0) qWarning("pthread_getschedparam failed: %s", std::strerror(rc));
    // param is zero-initialised, so a failed read leaves priority 0 while policy keeps its
    // default.
    state.priority = param.sched_priority;
    return state;
  }

  void raise() override {
    // Without CAP_SYS_NICE both calls fail; the measurement then runs at the
    // normal priority, only a little less exact.
    if (setpriority(PRIO_PROCESS, 0, -20) != 0) qDebug("setpriority(-20): %s", std::strerror(errno));
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    const int rc = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    if (rc != 0) qDebug("pthread_setschedparam(SCHED_FIFO): %s", std::strerror(rc));
  }

  void restore(const SchedulingState& state) override {
    // Thread first, then the process, as they were raised in reverse.
    sched_param param{};
    param.sched_priority = state.priority;
    const int rc = pthread_setschedparam(pthread_self(), state.policy, &param);
    if (rc != 0) qWarning("restoring the thread priority failed: %s", std::strerror(rc));
    // errno is read straight after setpriority, before anything else can overwrite it.
    if (setpriority(PRIO_PROCESS, 0, state.nice) != 0)
      qWarning("restoring the nice value failed: %s", std::strerror(errno));
  }
};

}  // namespace

// One shared instance. It keeps no state of its own: every call acts on the calling thread.
PriorityControl& hostPriorityControl() {
  static HostPriorityControl control;
  return control;
}

}  // namespace quellor::isp
