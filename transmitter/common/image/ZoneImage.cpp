#include "ZoneImage.h"

#include "TxEventList.h"
#include "EventRecord.h"
#include "KeyCode.h"
#include "ZoneParameters.h"
#include "ZoneVariants.h"

#include <stdexcept>

namespace tx {
namespace {

constexpr int kMaxKeys = 16;
constexpr int kFixedEventCodes[] = {27, 28, 30, 29, 250};  // battery low/restored, mains restored/lost, power-up
constexpr int kPowerUpEntry = 251;
constexpr int kAutotestEntry = 1;
constexpr int kArmingBase = 64;     // arming by key k: code 64 + k
constexpr int kDisarmingBase = 32;  // disarming by key k: code 32 + k

bool flagValue(FlagSource source, const ZoneParameters& p) {
  switch (source) {
    case FlagSource::Never: return false;
    case FlagSource::PicturesSwapped: return !p.redLedInArming;
    case FlagSource::ZoneOneDelay: return p.armDelay != 0 || p.disarmDelay != 0;
    case FlagSource::KeyContact: return p.keyContact;
    case FlagSource::IgnoreRepeat: return p.ignoreRepeat;
    case FlagSource::TwoFrequency: return p.twoFrequency;
    case FlagSource::MinVody: return p.minVody;
    case FlagSource::Doubler: return p.doubler;
    case FlagSource::Sms: return p.sms;
  }
  return false;
}

void appendMask(TxImage& image, unsigned mask, int bytes) {
  for (int i = 0; i < bytes; ++i) image.append(static_cast<std::uint8_t>(mask >> (8 * i)));
}

bool zoneUsed(const ZoneParameters& p, int zone) {
  return p.slots[static_cast<std::size_t>(2 * zone - 2)].event != 0 ||
         p.slots[static_cast<std::size_t>(2 * zone - 1)].event != 0;
}

void appendKeyRecords(TxImage& image, const ZoneParameters& p, int base) {
  for (int k = 1; k <= kMaxKeys; ++k) {
    const bool used = p.keyContact ? k == 1 : k <= p.keys.size();
    image.append(used ? makeEventRecord(p.objectNumber, p.startCode, base + k) : kEmptyRecord);
  }
}

void appendBlock(TxImage& image, const ZoneVariant& v, const ZoneParameters& p, const TxEventList& events) {
  const int z = v.zones;
  const int slots = v.slotCount();
  const int usedSlots = 2 * z;

  image.append(static_cast<std::uint8_t>(p.autotestHours));
  image.append(static_cast<std::uint8_t>(p.autotestMinutes));
  image.append(static_cast<std::uint8_t>(p.debounceMs / 50));
  std::uint8_t flags = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (flagValue(v.flagBits[static_cast<std::size_t>(bit)], p)) flags |= static_cast<std::uint8_t>(1u << bit);
  image.append(flags);

  unsigned closedMask = 0, useMask = 0, allDayMask = 0;
  for (int k = 1; k <= z; ++k) {
    const unsigned bit = 1u << (k - 1);
    if (p.normallyClosed[static_cast<std::size_t>(k - 1)] != v.normallyClosedInverted) closedMask |= bit;
    if (zoneUsed(p, k)) useMask |= bit;
    if (k >= 2 && p.allDay[static_cast<std::size_t>(k - 1)]) allDayMask |= bit;
  }
  appendMask(image, closedMask, v.maskBytes());
  appendMask(image, useMask, v.maskBytes());
  appendMask(image, allDayMask, v.maskBytes());

  image.append(static_cast<std::uint8_t>(p.armDelay / 2));
  image.append(static_cast<std::uint8_t>(p.disarmDelay / 2));
  image.append(static_cast<std::uint8_t>(keyContactMode(p)));
  image.append(static_cast<std::uint8_t>(p.repeatCount));
  image.append(static_cast<std::uint8_t>(p.sirenSeconds / 2));

  for (int s = 0; s < slots; ++s)
    image.append(s < usedSlots && p.slots[static_cast<std::size_t>(s)].siren ? 0xFF : 0x00);
  for (int s = 0; s < slots; ++s) {
    const std::optional<std::uint8_t> code =
        s < usedSlots ? TxEventList::eventCode(p.slots[static_cast<std::size_t>(s)].event) : std::nullopt;
    image.append(code ? makeEventRecord(p.objectNumber, p.startCode, *code) : kEmptyRecord);
  }
  for (int code : kFixedEventCodes) image.append(makeEventRecord(p.objectNumber, p.startCode, code));
  const bool noAutotest = p.autotestHours == 255 && p.autotestMinutes == 59;
  image.append(noAutotest ? kEmptyRecord : makeEventRecord(p.objectNumber, p.startCode, 0));
  appendKeyRecords(image, p, kArmingBase);
  appendKeyRecords(image, p, kDisarmingBase);

  for (int s = 0; s < slots; ++s)
    image.append(s < usedSlots ? events.classOf(p.slots[static_cast<std::size_t>(s)].event) : std::uint8_t{0});
  image.appendRepeated(0x00, 4);
  image.append(events.classOf(kPowerUpEntry));
  image.append(events.classOf(kAutotestEntry));
  image.appendRepeated(0x01, 32);
  image.append(static_cast<std::uint8_t>(p.keys.size()));
}

}  // namespace

int keyContactMode(const ZoneParameters& p) { return (p.armOnOpening ? 2 : 0) | (p.disarmOnOpening ? 4 : 0); }

ComposeResult composeZoneImage(const TransmitterTemplate& tpl, const ZoneVariant& variant,
                               const ZoneParameters& params, const TxEventList& events) {
  if (params.keys.size() > kMaxKeys) throw std::invalid_argument("more than 16 keys");
  ComposeResult result;
  if (!startFromTemplate(result, tpl, variant.blockLength())) return result;
  TxImage& image = result.image;
  appendBlock(image, variant, params, events);

  for (const QString& key : params.keys) {
    const auto bytes = parseKeyText(key);
    if (!bytes) {
      result.error = ComposeError::BadKey;
      return result;
    }
    image.append(*bytes);
  }
  image.finish();
  return result;
}

}  // namespace tx
