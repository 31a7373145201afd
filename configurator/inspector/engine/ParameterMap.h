#pragma once
// A model's parameter map as data: its row sections in display order, its
// ordered rules, and the refresh tag armed once the inspector is shown with
// the rule set that tag runs. One builder (TInsMapDevices) runs any map.
#include "RefreshRules.h"
#include "RuleList.h"

#include <functional>
#include <vector>

namespace quellor {

class RowBuilder;
class TDevices;

// Builds one section of rows and advances the progress bar after each group.
using Section = std::function<void(RowBuilder&)>;

struct ParameterMap {
  std::vector<Section> sections;
  // Tried in order; the first pattern that matches decides.
  RuleList rules;
  // Armed when the inspector is shown and by the map's own rules; 0 for none.
  int refreshTag = 0;
  // The dependent-row refresh the tag runs; null for none.
  const RefreshRuleSet* refreshRules = nullptr;
};

}  // namespace quellor
