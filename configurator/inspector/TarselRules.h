#pragma once
// The ordered SetParameter rules of the Tarsel control panel.
#include "RuleList.h"

namespace quellor::tarsel {

const RuleList& panelRules();

}  // namespace quellor::tarsel
