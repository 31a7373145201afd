#pragma once
// The special mode of an output ("Sp_rely"n checked): the output's initial
// state, its reaction to disarming and the kind of that reaction are forced,
// each through its own rule in the list that dispatched the edit, and their
// rows are locked; switching the mode off unlocks them. The lock is not
// stored: it lasts until the rows are built again.
#include "MapParameters.h"
#include "RuleList.h"

#include <vector>

namespace quellor::tarsel {

// The value a row of output n is forced to: row rows.name(n).
struct ForcedValue {
  Numbered rows;
  QString value;
};

// The rule of the family modes. A forced value that its rule refuses (or
// that fails) makes the whole edit fail with that result: no row is locked,
// and the edit's boundary puts the memory image back.
Rule specialModeRule(const Numbered& modes, std::vector<ForcedValue> forced);

}  // namespace quellor::tarsel
