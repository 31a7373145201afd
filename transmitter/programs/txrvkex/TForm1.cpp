/*
 * Builds the txrvkex form as the zone-input form set up by tx::rvkExFormProfile, and finds the
 * program's table row.
 */
#include "TForm1.h"

#include "variants/TxProgramTable.h"
#include "zoneform/ZoneFormProfile.h"

namespace txrvkex {

const tx::TxProgramInfo& program() { return *tx::findTxProgram("txrvkex"); }

TForm1::TForm1(tx::TxFrameEnvironment environment, QWidget* parent)
    : tx::ZoneInputForm(tx::rvkExFormProfile(), std::move(environment), parent) {}

}  // namespace txrvkex
