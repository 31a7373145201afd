#pragma once
// The Tarsel control panel's parameter map, as a description that its
// variants copy and change: every parameter once (name, caption, encoding,
// count), the sections that show them and the ordered rules that store them
// are both made from it.
#include "ParameterMap.h"
#include "TarselSections.h"

namespace quellor::tarsel {

struct PanelDescription {
  LoopRows loops;
  OutputRows outputs;
  int partitions = 0;
  ArchitectureRows architecture;
  SoundRows sound;
  // Armed when the inspector is shown and by the rules of the loop purpose,
  // the operating mode and the segment role; 0 for none.
  int refreshTag = 0;
};

// The panel as it is (model key "Tarsel").
PanelDescription panelDescription();

// The map of a description: its sections, and its rules in the panel's order.
ParameterMap panelMap(const PanelDescription& d);

// The map of the Tarsel panel.
const ParameterMap& panelMap();

}  // namespace quellor::tarsel
