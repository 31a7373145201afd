#include "ComposeResult.h"

#include "TemplateFile.h"

#include <algorithm>

namespace tx {

bool startFromTemplate(ComposeResult& result, const TransmitterTemplate& tpl, int blockLength) {
  const int size = static_cast<int>(tpl.bytes.size());
  if (tpl.parameterOffset + blockLength != size || size > TxImage::kSize) {
    result.error = ComposeError::BlockSize;
    return false;
  }
  TxImage& image = result.image;
  std::copy(tpl.bytes.begin(), tpl.bytes.end(), image.mutableBytes().begin());
  image.setFromPlaceholder(tpl.placeholder);
  image.seek(tpl.parameterOffset);
  return true;
}

}  // namespace tx
