#pragma once
// The security partitions (bytes 0x2E80 + 2s and 0x2E81 + 2s): which own
// loops and which loops of additional devices belong to partition s.
#include "RowBuilder.h"
#include "RuleList.h"

namespace quellor::tarsel {

// Category "Adjusting_the_safe_sections" with partitions 0..count-1.
void partitionSection(RowBuilder& b, int count);

// "Razd"s"_"h"_"g: loop g of partition s, own loops (h = 0) or additional ones (h = 1).
Rule partitionRule(int count);

}  // namespace quellor::tarsel
