#pragma once
// The event flags of outputs К1 to К4 (bytes 0x2F33 to 0x2F51): which event
// in which loop switches an output on. Rows and rules are made from one table
// of groups, so a group's row names, captions and byte are written once.
#include "RowBuilder.h"
#include "RuleList.h"

#include <vector>

namespace quellor::tarsel {

// The categories of output c's event groups, in display order: attention,
// fire, alarm, fault, then the output's own further groups.
void eventGroups(RowBuilder& b, ParameterRow* parent, int output);

// Category "Rel1_ili": К1's four attention event groups, each with the rows
// "Rel1_ili"k"_sl"g for loops g = 1..loops.
void attentionGroups(RowBuilder& b, ParameterRow* parent, int loops);

// The rules of the event flags, one per kind of group in the order vn, p, tr,
// neis, pogd, trevd, oxr, prz, neisd, sos: flag g of output c's group of that
// kind; nothing is written when the output has no such group.
std::vector<Rule> eventFlagRules(int outputs);

// The rule of the attention event groups: flag g of group k.
Rule attentionGroupRule(int loops);

}  // namespace quellor::tarsel
