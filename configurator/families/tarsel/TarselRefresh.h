#pragma once
// The dependent-row refresh of the Tarsel control panel and the variants that
// keep its loop purposes, operating mode and segment role: the rule set and
// the tag its map arms.
#include "RefreshRules.h"

namespace quellor::tarsel {

inline constexpr int kPanelRefreshTag = 2;

const RefreshRuleSet& panelRefreshRules();

}  // namespace quellor::tarsel
