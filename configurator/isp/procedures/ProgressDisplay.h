#pragma once
// The process label, progress bar and percentage text during a run, and the
// progress steps of the procedures.
#include "IspEnvironment.h"
#include "ProgrammingView.h"
#include "RunningTime.h"

#include "core/EventPump.h"
#include "core/ProgressSink.h"

namespace quellor::isp {

class ProgressDisplay {
 public:
  // time, when given, is told of every step, so that the elapsed time goes
  // on where a family does not service the window.
  ProgressDisplay(ProcessLabel& label, suite::ProgressSink& sink, ProgrammingView& view, suite::EventPump pump,
                  RunningTime* time = nullptr)
      : label_(label), sink_(sink), view_(view), pump_(std::move(pump)), time_(time) {}

  // "Программирование", range 0..maximum at 0, percentage shown.
  void begin(int maximum);
  // "Проверка", percentage shown; the position goes on.
  void verifying();
  // "Проверка" with a new range and position (the Tarsel verify).
  void verifying(int maximum, int position);
  // One step; the window is serviced unless the family says otherwise.
  void step();
  // Label of five spaces, range 0..100 at 0, no percentage.
  void reset();

  void setPumpOnStep(bool pump) { pumpOnStep_ = pump; }
  int position() const { return position_; }
  int maximum() const { return maximum_; }

 private:
  ProcessLabel& label_;
  suite::ProgressSink& sink_;
  ProgrammingView& view_;
  suite::EventPump pump_;
  RunningTime* time_;
  bool pumpOnStep_ = true;
  int position_ = 0;
  int maximum_ = 100;
};

}  // namespace quellor::isp
