#pragma once
// What laying a program's values over its template gives: the image, or why
// there is none. BlockSize: the parameter block would not end exactly at
// the template's end (checked before anything is written, so a wrong P
// cannot reach outside the image); BadKey: a key text that is not a valid
// family-01 key.
#include "image/TxImage.h"

namespace tx {

enum class ComposeError { None, BlockSize, BadKey };

struct ComposeResult {
  ComposeError error = ComposeError::None;
  TxImage image;
};

}  // namespace tx
