#pragma once
// The image of a zone-input transmitter: the template, the parameter block at
// P (form values, event records, key records, class bytes), the key bytes,
// and 0xFF up to 4096 bytes.
#include "image/TemplateFile.h"
#include "image/TxImage.h"

namespace tx {

class TxEventList;
struct ZoneParameters;
struct ZoneVariant;

enum class ComposeError { None, BlockSize, BadKey };

struct ComposeResult {
  ComposeError error = ComposeError::None;
  TxImage image;
};

// Lays the parameter block over the template at its offset P, appends the
// keys and pads. BlockSize when the block would not end exactly at the
// template's end (checked before anything is written, so a wrong P cannot
// reach outside the image); BadKey for a key text that is not a valid
// family-01 key.
ComposeResult composeZoneImage(const TransmitterTemplate& tpl, const ZoneVariant& variant,
                               const ZoneParameters& params, const TxEventList& events);

// The key-contact mode byte: 0, 2, 4 or 6.
int keyContactMode(const ZoneParameters& params);

}  // namespace tx
