#include "image/ZoneVariants.h"

#include <cstring>

namespace tx {
namespace {

using F = FlagSource;

// clang-format off
constexpr ZoneVariant kVariants[] = {
  {"txrvkex", 16, false, {F::PicturesSwapped, F::ZoneOneDelay, F::KeyContact, F::IgnoreRepeat, F::Never, F::TwoFrequency, F::MinVody, F::Doubler}},
  {"txrlkex", 16, false, {F::PicturesSwapped, F::ZoneOneDelay, F::KeyContact, F::IgnoreRepeat, F::TwoFrequency, F::MinVody, F::Doubler, F::Never}},
  {"txrlk",    7, false, {F::PicturesSwapped, F::ZoneOneDelay, F::KeyContact, F::IgnoreRepeat, F::TwoFrequency, F::MinVody, F::Doubler, F::Never}},
  {"txrvk",    7, true,  {F::PicturesSwapped, F::ZoneOneDelay, F::KeyContact, F::IgnoreRepeat, F::Never, F::TwoFrequency, F::MinVody, F::Doubler}},
  {"txzefra",  7, false, {F::PicturesSwapped, F::ZoneOneDelay, F::KeyContact, F::Sms, F::IgnoreRepeat, F::MinVody, F::Never, F::Never}},
};
// clang-format on

}  // namespace

int ZoneVariant::blockLength() const {
  const int slots = slotCount();
  return 4                 // autotest hours, minutes, debounce, flags
         + 3 * maskBytes()  // normally-closed, zone-use and 24-hour masks
         + 5                // delays, key-contact mode, repeat count, siren time
         + slots            // siren bytes
         + 4 * slots        // event records
         + 20 + 4           // fixed records, autotest record
         + 64 + 64          // arming and disarming key records
         + slots            // class bytes
         + 4 + 2 + 32       // power-record classes, classes of 251 and 1, key-record classes
         + 1;               // key count
}

const ZoneVariant* findZoneVariant(const char* programId) {
  for (const ZoneVariant& v : kVariants)
    if (std::strcmp(v.programId, programId) == 0) return &v;
  return nullptr;
}

}  // namespace tx
