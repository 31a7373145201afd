#pragma once
// The dependent-row refresh of the Orvino panel: how its output and loop rows
// follow the outputs' purposes and the loops' types, and the tag its map arms.
#include "RefreshRules.h"

namespace quellor::orvino {

inline constexpr int kRefreshTag = 1;

const RefreshRuleSet& refreshRules();

}  // namespace quellor::orvino
