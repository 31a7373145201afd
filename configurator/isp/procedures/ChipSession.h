#pragma once
// The end of every session with a chip object, also when a step raised an
// error: programming ends (the lines go back to rest), the chip object is
// freed and the display reset. The steps' own error is the one passed on; a
// second error from ending programming after it is only logged.
#include "ProgressDisplay.h"

#include <QtGlobal>

#include <cstdint>
#include <exception>
#include <memory>

namespace quellor::isp {

// Runs `steps(*chip)` and returns its result, then ends the session as above.
template <class Chip, class Steps>
std::int32_t runThenEndProgramming(std::unique_ptr<Chip> chip, ProgressDisplay& display, Steps steps) {
  std::int32_t result = 0;
  std::exception_ptr error;
  try {
    result = steps(*chip);
  } catch (...) {
    error = std::current_exception();
  }
  try {
    chip->EndProgramming();
  } catch (const std::exception& e) {
    if (!error) error = std::current_exception();
    else qWarning("EndProgramming after an error failed too: %s", e.what());
  }
  chip.reset();
  display.reset();
  if (error) std::rethrow_exception(error);
  return result;
}

}  // namespace quellor::isp
