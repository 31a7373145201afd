#pragma once
// The window of a program's form kind, made from its row.
#include "TxFrameEnvironment.h"

#include <memory>

namespace tx {

class TxFormFrame;

std::unique_ptr<TxFormFrame> makeProgramForm(TxFrameEnvironment environment);

}  // namespace tx
