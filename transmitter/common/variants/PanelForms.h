#pragma once
// The panel-interface forms of the program table's rows (TxProgramTablePanel.cpp).
namespace tx {

struct PanelFormProfile;

extern const PanelFormProfile kRskPanelForm;
extern const PanelFormProfile kRnkPanelForm;
extern const PanelFormProfile kDigPanelForm;
extern const PanelFormProfile kSpecPanelForm;
extern const PanelFormProfile kRkPanelForm;
extern const PanelFormProfile kFmPanelForm;

}  // namespace tx
