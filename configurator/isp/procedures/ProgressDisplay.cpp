/*
 * Drives the process label, progress bar and percentage text through one run, starting with begin,
 * moving on through step and ending with reset. Position and maximum are kept here so that callers
 * can read them back.
 */
#include "ProgressDisplay.h"

#include "ProgrammingTexts.h"

namespace quellor::isp {

void ProgressDisplay::begin(int maximum) {
  label_.setText(text::kProgramming);
  maximum_ = maximum;
  // Begin always restarts at zero, so a second run never carries over the last run's position.
  position_ = 0;
  sink_.setProgressRange(0, maximum);
  sink_.setProgressPosition(0);
  view_.setPercentageVisible(true);
}

void ProgressDisplay::verifying() {
  label_.setText(text::kVerifying);
  view_.setPercentageVisible(true);
}

// Used where the verify counts against its own range, so the position is set here instead of
// carried on.
void ProgressDisplay::verifying(int maximum, int position) {
  label_.setText(text::kVerifying);
  maximum_ = maximum;
  position_ = position;
  sink_.setProgressRange(0, maximum);
  sink_.setProgressPosition(position);
  view_.setPercentageVisible(true);
}

void ProgressDisplay::step() {
  sink_.setProgressPosition(++position_);  // may run past the maximum: the bar stays full
  if (time_) time_->tick();
  // setPumpOnStep can turn this off; the optional elapsed-time tick above still runs, so the clock
  // keeps moving.
  if (pumpOnStep_) suite::pumpEvents(pump_);
}

void ProgressDisplay::reset() {
  label_.setText(text::kLabelIdle);
  // These idle values match the members' initial values.
  maximum_ = 100;
  position_ = 0;
  sink_.setProgressRange(0, 100);
  sink_.setProgressPosition(0);
  view_.setPercentageVisible(false);
}

}  // namespace quellor::isp
