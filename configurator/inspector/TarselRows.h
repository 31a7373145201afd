#pragma once
// The row tree of the Tarsel control panel, section by section in display
// order. The panel's variants reuse single sections.
#include "RowBuilder.h"

namespace quellor::tarsel {

void buildLoopRows(RowBuilder& b);
void buildOutputRows(RowBuilder& b);
void buildPartitionRows(RowBuilder& b);
void buildArchitectureRows(RowBuilder& b);
void buildSoundRows(RowBuilder& b);

// The whole tree in display order.
void buildPanelRows(RowBuilder& b);

}  // namespace quellor::tarsel
