#include "AutotestImage.h"

#include "AutotestFormProfile.h"
#include "AutotestParameters.h"

namespace tx {
namespace {

void appendNumber(TxImage& image, int number) {
  image.append(static_cast<std::uint8_t>(number >> 8));
  image.append(static_cast<std::uint8_t>(number & 0xFF));
}

}  // namespace

std::uint8_t startCodeByte(int startCode) { return static_cast<std::uint8_t>((startCode << 5) | 0x10); }

ComposeResult composeAutotestImage(const TransmitterTemplate& tpl, const AutotestFormProfile& profile,
                                   const AutotestParameters& values) {
  ComposeResult result;
  if (!startFromTemplate(result, tpl, profile.blockLength())) return result;
  TxImage& image = result.image;
  image.append(static_cast<std::uint8_t>(values.autotestHours));
  image.append(static_cast<std::uint8_t>(values.autotestMinutes));
  image.append(values.sms ? profile.smsFlag : std::uint8_t{0});
  image.append(startCodeByte(values.startCode));
  appendNumber(image, values.objectNumber);
  for (int k = 0; k < profile.panels; ++k) {
    const ServedPanel& panel = values.panels.at(static_cast<std::size_t>(k));
    appendNumber(image, panel.served ? panel.objectNumber : 0);
  }
  image.finish();
  return result;
}

}  // namespace tx
