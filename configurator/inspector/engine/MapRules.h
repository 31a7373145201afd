#pragma once
// Rules made from parameter descriptions: the pattern comes from the row name,
// the storing from the parameter's encoding. The map lists them in the order
// its patterns are tried, since the first match decides.
#include "MapParameters.h"
#include "RuleList.h"

#include <functional>

namespace quellor {

using RuleAction = std::function<SetResult(const RuleCall&)>;
// What a rule does after its value was accepted.
using AfterStore = std::function<void(const RuleCall&)>;

// "^name$". Stores through the parameter's encoding, or through store when
// one is given; then runs after when the value was accepted.
Rule ruleFor(const Param& p, RuleAction store = {}, AfterStore after = {});

// "^(prefix){1}(digits)$": n is read from group 2. A number outside
// first..last names no parameter: accepted, nothing written.
Rule ruleFor(const Numbered& family, AfterStore after = {});
// The pattern of that rule.
QString numberedPattern(const Numbered& family);

// Arms the dependent-row refresh with tag; nothing for tag 0.
AfterStore armRefresh(int tag);

}  // namespace quellor
