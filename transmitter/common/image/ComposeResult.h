#pragma once
// What laying a program's values over its template gives: the image, or why
// there is none. BlockSize: the parameter block would not end exactly at
// the template's end (checked before anything is written, so a wrong P
// cannot reach outside the image); BadKey: a key text that is not a valid
// family-01 key.
#include "TxImage.h"

namespace tx {

struct TransmitterTemplate;

enum class ComposeError { None, BlockSize, BadKey };

struct ComposeResult {
  ComposeError error = ComposeError::None;
  TxImage image;
};

// Starts an image from its template for a parameter block of blockLength
// bytes: false with BlockSize (and nothing written) when the block would not
// end exactly at the template's end or the template does not fit the image;
// else the template is copied in and the image stands at P, ready for the
// block.
bool startFromTemplate(ComposeResult& result, const TransmitterTemplate& tpl, int blockLength);

}  // namespace tx
