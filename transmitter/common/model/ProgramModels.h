#pragma once
// The model of a program's form kind, made from its row.
#include <memory>

namespace tx {

class TxProgramModel;
struct TxProgramInfo;

std::unique_ptr<TxProgramModel> makeProgramModel(const TxProgramInfo& program);

}  // namespace tx
