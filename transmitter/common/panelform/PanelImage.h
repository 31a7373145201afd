#pragma once
// The image of a panel-interface transmitter: the template, the parameter
// block at P in the profile's layout, and 0xFF up to 4096 bytes.
//
// Code layout: times, zone-use and flag bytes, start code, the own number,
// the zone and panel object numbers, an event code per slot, the power
// codes, the class of every event code and the autotest marks.
// Record layout: times, zone-use and flag bytes, then ready-made event
// records: the zones' slots, the own object's power, power-up and autotest
// records, and a block of 115 records per partition, then class bytes.
#include "ComposeResult.h"
#include "TemplateFile.h"

#include <vector>

namespace tx {

class TxEventList;
struct PanelFormProfile;
struct PanelParameters;

// Lays the parameter block over the template at its offset P and pads
// (errors: ComposeResult.h).
ComposeResult composePanelImage(const TransmitterTemplate& tpl, const PanelFormProfile& profile,
                                const PanelParameters& params, const TxEventList& events);

// The objects that send autotests: the own number, each zone's object when
// the zone has an event, [zeros], the panel objects in use; a number seen
// before becomes 0, and with "МинВоды" 0 (where the profile says so) every
// entry but the first does. 0 means no autotest for that entry.
std::vector<int> autotestObjects(const PanelFormProfile& profile, const PanelParameters& params);

}  // namespace tx
