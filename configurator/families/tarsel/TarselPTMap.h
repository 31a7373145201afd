#pragma once
// The parameter map of the Tarsel panel for fire-suppression systems (model
// key "TarselPT"): the panel's description cut down to three loops and one
// launch output, plus the automation flags. The fire flags of the
// monitoring-station output (0x2F3F) are not shown and not saved: they are
// kept equal to the launch output's (0x2F34) on load and by every edit.
#include "TarselPanelMap.h"

#include <cstdint>

namespace quellor::tarsel {

inline constexpr int kFireSuppressionLoops = 3;
// The launch signal (К1) and the monitoring-station output (К2).
inline constexpr int kFireSuppressionOutputs = 2;
// Bit 1: automation switched on and off from this panel; bit 0: light boards
// switched on from this panel.
inline constexpr std::uint16_t kAutomationFlags = 0x2F6E;

struct FireSuppressionDescription {
  PanelDescription panel;
  Category automationCategory;
  Param automation;
  Param lightBoards;
};

FireSuppressionDescription fireSuppressionDescription();
ParameterMap fireSuppressionMap(const FireSuppressionDescription& d);
const ParameterMap& fireSuppressionMap();

// Copies the launch output's fire flags into those of the monitoring-station
// output.
void mirrorFireFlags(Bytes& rom);

}  // namespace quellor::tarsel
