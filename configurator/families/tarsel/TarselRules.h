#pragma once
// The storing of the Tarsel panel's parameters that no single encoding
// covers: the network address with its own forms, and the operating mode and
// segment role, which write two bytes together.
#include "RuleList.h"

namespace quellor::tarsel {

// One or two digits, or "Автономный" in any letter case (stored as 255),
// blanks around allowed; anything else is refused.
SetResult storeNetworkAddress(const RuleCall& call);

// A standalone panel is always the master of its segment.
SetResult storeOperatingMode(const RuleCall& call);

// Master (role code 2) or slave (role code 3) in the segment.
SetResult storeSegmentRole(const RuleCall& call);

}  // namespace quellor::tarsel
