/*
 * Builds the image of a panel-interface transmitter. composePanelImage starts the image from the
 * template with room for the profile's block length, appends the parameter block in the code or
 * record layout, and finishes the image. Both layouts begin with the five head bytes. The code
 * layout then writes numbers as high/low byte pairs, one code byte per slot, the power codes, the
 * class table and one mark per autotestObjects entry. The record layout writes ready-made event
 * records through Records, then one byte per record. autotestObjects feeds both layouts, so its
 * entry order fixes the order of the marks and of the autotest records.
 */
#include "PanelImage.h"

#include "TxEventList.h"
#include "EventRecord.h"
#include "PanelFormProfile.h"
#include "PanelParameters.h"

#include <algorithm>

namespace tx {
namespace {

// Battery low, battery restored, mains restored, mains lost.
constexpr int kPowerCodes[] = {27, 28, 30, 29};
constexpr int kPowerUpCode = 250;
constexpr int kAutotestCode = 0;
constexpr int kRecordAutotests = 8;

// Maps the role that flagBits gives a bit to the parameter it reads. A default-constructed
// flagBits holds PanelFlag::Never in all eight places, so a profile's unassigned bits come out 0.
bool flagValue(PanelFlag flag, const PanelParameters& p) {
  switch (flag) {
    case PanelFlag::Never:
      return false;
    case PanelFlag::IgnoreRepeat:
      return p.ignoreRepeat;
    case PanelFlag::MinVody:
      return p.minVody;
    case PanelFlag::Broadcast:
      return p.mode.broadcast;
    case PanelFlag::Gsm:
      return p.mode.gsm;
    case PanelFlag::Doubler:
      return p.doubler;
    case PanelFlag::TwoFrequency:
      return p.twoFrequency;
    case PanelFlag::Power:
      return p.power;
    case PanelFlag::ZoneRestore:
      return p.zoneRestore;
    case PanelFlag::Sms:
      return p.sms;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

// High byte first, so 1001 (0x03E9) is written as 0x03, 0xE9.
void appendNumber(TxImage& image, int number) {
  image.append(static_cast<std::uint8_t>(number >> 8));
  image.append(static_cast<std::uint8_t>(number & 0xFF));
}

// Times, zone-use byte, flag byte: the first five bytes of both layouts.
void appendHead(TxImage& image, const PanelFormProfile& profile, const PanelParameters& p) {
  image.append(static_cast<std::uint8_t>(p.autotestHours));
  image.append(static_cast<std::uint8_t>(p.autotestMinutes));
  // Stored in 50 ms steps and the remainder is dropped: 500 and 520 both give 10. The range 0-5000
  // gives 0-100.
  image.append(static_cast<std::uint8_t>(p.debounceMs / 50));
  std::uint8_t used = 0;
  for (int z = 1; z <= profile.imageZones(); ++z)
    if (p.zoneUsed(z)) used |= static_cast<std::uint8_t>(1u << (z - 1));
  image.append(used);
  std::uint8_t flags = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (flagValue(profile.flagBits[static_cast<std::size_t>(bit)], p)) flags |= static_cast<std::uint8_t>(1u << bit);
  image.append(flags);
}

void appendCodeBlock(TxImage& image, const PanelFormProfile& profile, const PanelParameters& p,
                     const TxEventList& events) {
  const CodeLayoutSizes& sizes = profile.code;
  appendHead(image, profile, p);
  image.append(static_cast<std::uint8_t>(p.startCode));
  appendNumber(image, p.objectNumber);
  for (int z = 1; z <= profile.zones; ++z) appendNumber(image, p.zoneObject(z));
  image.appendRepeated(0x00, sizes.zoneObjectGap);
  for (int k = 1; k <= sizes.partitionSlots; ++k)
    appendNumber(image, k <= profile.partitions() ? p.partitionInUse(k) : 0);
  for (int s = 1; s <= 2 * profile.zones; ++s) {
    const std::optional<std::uint8_t> code = TxEventList::eventCode(p.events[static_cast<std::size_t>(s - 1)]);
    // A slot whose index gives no code writes 0xFF.
    image.append(code.value_or(0xFF));
  }
  image.appendRepeated(0xFF, sizes.eventCodeGap);
  for (int code : kPowerCodes) image.append(static_cast<std::uint8_t>(code));
  // One class byte for each list index from 1 up; index 0, the unused slot, has none.
  for (int index = 1; index < TxEventList::kSize; ++index) image.append(events.classOf(index));
  image.append(0x00);
  // The mark count, 1 + zones + markZeros + partitionSlots, is the marks term of blockLength.
  for (int object : autotestObjects(profile, p)) image.append(object != 0 ? 0x00 : 0xFF);
}

// ---- Record layout ----------------------------------------------------------

struct Records {
  TxImage& image;
  int startCode;
  void add(int object, int code) { image.append(makeEventRecord(object, startCode, code)); }
  // Writes kEmptyRecord for a record that is off, so each record keeps its position whatever is
  // switched off.
  void addIf(bool on, int object, int code) {
    image.append(on ? makeEventRecord(object, startCode, code) : kEmptyRecord);
  }
  // Both bounds are inclusive, so 65-80 gives 16 records.
  void range(int object, int first, int last, bool on = true) {
    for (int code = first; code <= last; ++code) addIf(on, object, code);
  }
};

// The 115 records of one partition's panel events.
void appendPartitionBlock(Records& r, const PanelParameters& p, int partition) {
  // The counts add up to 115: 16+16+1+16+7+1+1+1+4+4+16+16+16. The records for code 81 and code
  // 252 are filled only in partition 1; the others keep empty records in their place.
  const int object = p.partitionObject(partition);
  const bool first = partition == 1;
  r.range(object, 65, 80);
  r.range(object, 33, 48);
  r.add(object, 26);
  r.range(object, 97, 112);
  r.range(object, 193, 199);
  r.addIf(first && p.command1, object, 81);
  r.add(object, 186);
  r.addIf(first, object, 252);
  for (int code : {29, 30, 27, 28}) r.addIf(p.power, object, code);
  for (int code : {22, 192, 19, 55}) r.add(object, code);
  r.range(object, 225, 240);
  r.range(object, 161, 176, p.zoneRestore);
  r.range(object, 129, 144);
}

void appendRecordBlock(TxImage& image, const PanelFormProfile& profile, const PanelParameters& p,
                       const TxEventList& events) {
  appendHead(image, profile, p);
  Records r{image, p.startCode};
  const int slots = 2 * profile.imageZones();
  for (int s = 1; s <= slots; ++s) {
    // Slots 2z-1 and 2z belong to zone z, so slots 3 and 4 both report under zone 2's object.
    const int zone = (s + 1) / 2;
    const std::optional<std::uint8_t> code = TxEventList::eventCode(p.events[static_cast<std::size_t>(s - 1)]);
    r.addIf(code.has_value(), p.zoneObject(zone), code.value_or(0));
  }
  // These four records of the own object are filled only while the power box is off.
  for (int code : kPowerCodes) r.addIf(!p.power, p.objectNumber, code);
  r.add(p.objectNumber, kPowerUpCode);
  // 1 + 5 + 2 entries give 8 records. All of them are empty when the period is 255:59.
  for (int object : autotestObjects(profile, p)) r.addIf(object != 0 && !p.noAutotest(), object, kAutotestCode);
  // Only partitions 1 and 2 get a block, whatever the profile's partition count.
  appendPartitionBlock(r, p, 1);
  appendPartitionBlock(r, p, 2);
  // From here on there is one byte per record, in record order: 10 class bytes for the slots, 4 +
  // 1 + 8 for the power, power-up and autotest records, then 32 + 1 + 26 + 4 + 52 = 115 per
  // partition block.
  for (int s = 1; s <= slots; ++s) image.append(events.classOf(p.events[static_cast<std::size_t>(s - 1)]));
  image.appendRepeated(0x00, 4);
  image.append(0x01);
  image.appendRepeated(0x01, 8);
  for (int partition = 1; partition <= 2; ++partition) {
    image.appendRepeated(0x01, 32);
    image.append(0x01);
    image.appendRepeated(0x02, 16 + 7 + 3);
    image.appendRepeated(0x00, 4);
    image.appendRepeated(0x01, 4 + 48);
  }
}

}  // namespace

// The code layout's count matches the mark table. The record layout always gives 8 entries.
std::vector<int> autotestObjects(const PanelFormProfile& profile, const PanelParameters& p) {
  std::vector<int> table;
  table.push_back(p.objectNumber);
  for (int z = 1; z <= profile.imageZones(); ++z) table.push_back(p.zoneUsed(z) ? p.zoneObject(z) : 0);
  if (profile.layout == PanelLayout::Code) {
    table.insert(table.end(), static_cast<std::size_t>(profile.code.markZeros), 0);
    for (int k = 1; k <= profile.code.partitionSlots; ++k)
      table.push_back(k <= profile.partitions() ? p.partitionInUse(k) : 0);
  } else {
    for (int k = 1; k <= 2; ++k) table.push_back(p.partitionObject(k));
  }
  // The first occurrence of a number keeps it and later ones become 0. With own number 1001 and
  // zone 1 also at 1001, zone 1's entry is 0.
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] != 0 && std::find(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(i), table[i]) !=
                             table.begin() + static_cast<std::ptrdiff_t>(i))
      table[i] = 0;
  // The own number, the first entry, is never cleared here.
  if (profile.minVodyLimitsAutotest && !p.minVody) std::fill(table.begin() + 1, table.end(), 0);
  return table;
}

ComposeResult composePanelImage(const TransmitterTemplate& tpl, const PanelFormProfile& profile,
                                const PanelParameters& params, const TxEventList& events) {
  ComposeResult result;
  // When the template cannot be used, the result is returned as startFromTemplate left it, with no
  // block written.
  if (!startFromTemplate(result, tpl, profile.blockLength())) return result;
  TxImage& image = result.image;
  if (profile.layout == PanelLayout::Code)
    appendCodeBlock(image, profile, params, events);
  else
    appendRecordBlock(image, profile, params, events);
  image.finish();
  return result;
}

}  // namespace tx
