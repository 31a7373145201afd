#pragma once
// "Восст." on a zone-input form puts each saved value into its control the
// usual way, in the order of the settings rows, so the handlers of the
// controls run as if the user had set the values: a changed NC1 or delay
// runs the zone 1 delay rule, a checked "Двухчастотный" or "Работа с
// GSM-дублером" clears its zone. restoreZoneForm() does the same on the
// values alone, for the --image command; the window's restore and this one
// give the same values.
#include "image/ZoneParameters.h"

namespace tx {

class TSimpleIniFile;
struct ZoneFormProfile;

// The value effects of the handler that a control runs when its value
// changed from before to after (only one value changes at a time).
void runZoneHandlers(const ZoneParameters& before, ZoneParameters& after, const ZoneFormProfile& profile);

// Restores the section of p.objectNumber into p, starting from p's values.
// Throws SettingsError for a value that is not a number.
void restoreZoneForm(const TSimpleIniFile& ini, const ZoneFormProfile& profile, ZoneParameters& p);

}  // namespace tx
