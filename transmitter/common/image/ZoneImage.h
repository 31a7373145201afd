#pragma once
// The image of a zone-input transmitter: the template, the parameter block at
// P (form values, event records, key records, class bytes), the key bytes,
// and 0xFF up to 4096 bytes.
#include "ComposeResult.h"
#include "TemplateFile.h"

namespace tx {

class TxEventList;
struct ZoneParameters;
struct ZoneVariant;

// Lays the parameter block over the template at its offset P, appends the
// keys and pads (errors: ComposeResult.h).
ComposeResult composeZoneImage(const TransmitterTemplate& tpl, const ZoneVariant& variant,
                               const ZoneParameters& params, const TxEventList& events);

// The key-contact mode byte: 0, 2, 4 or 6.
int keyContactMode(const ZoneParameters& params);

}  // namespace tx
