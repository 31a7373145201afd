/*
 * Holds the expected per-program facts the tests compare against, one entry per program id. Each
 * entry gives captions, file names, template size and parameter offset, page mode, zone count,
 * control ranges, zone 1 delay and siren behaviour, default openings, and flag bit positions. A
 * bit position of -1 means the program has no such bit; txzefra's doubler sets nothing in its flag
 * byte. The block length follows from size minus offset: 2371 − 1973 = 398 for the 16-zone
 * programs and 2016 − 1717 = 299 for the seven-zone ones. findZoneProgramFacts looks an entry up
 * by id.
 */
#include "ZoneProgramFacts.h"

#include <cstring>

namespace txtest {
namespace {

// Default opening events for zones 1 to 16 in the 16-zone programs.
constexpr std::array<int, 16> kSixteen{98, 99, 100, 101, 198, 26, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113};
// The seven-zone programs share the first six openings, with zone 7 and every later entry zero.
constexpr std::array<int, 16> kSeven{98, 99, 100, 101, 198, 26, 0};

}  // namespace

// Built once on the first call. Every caller gets the same vector, so the pointers returned by
// findZoneProgramFacts stay valid for the life of the program.
const std::vector<ZoneProgramFacts>& zoneProgramFacts() {
  // clang-format off
  static const std::vector<ZoneProgramFacts> facts{
    {.id = "txrvkex", .readyCaption = u"Зефра РВК с расширителем  V2.0.0",
     .readyCaptionMinVody = u"Зефра РВК с расширителем  Безусловный автотест  V2.0.0",
     .settingsFile = "RVK_Ex.dat", .templateFile = "RVK_Ex.tsk", .templateSize = 2371, .parameterOffset = 1973,
     .imageFilePrefix = "RVKEx", .pageMode = true, .gaugeMaximum = 127, .zones = 16, .delayedEntry = 218,
     .sirensStayUnderADelay = false, .keyboardCode = true, .twoFrequencyZone = 7, .doublerZone = 3, .smsBox = false,
     .twoFrequencyKey = "TwoFrequency", .debounce = {0, 5000, 50, 500}, .armDelay = {0, 500, 2, 0},
     .disarmDelay = {0, 500, 2, 0}, .disarmDelayEnabled = true, .zoneOneSirensEnabled = true, .openings = kSixteen,
     .openingSirensChecked = false, .zoneOneDelayedAtStart = false, .modelLabel = u"Mono",
     .closedMaskInverted = false, .ignoreRepeatBit = 3, .twoFrequencyBit = 5, .minVodyBit = 6, .doublerBit = 7,
     .smsBit = -1},
    {.id = "txrlkex", .readyCaption = u"Зефра РЛК с расширителем  V2.0.1",
     .readyCaptionMinVody = u"Зефра РЛК с расширителем  Безусловный автотест  V2.0.1",
     .settingsFile = "Mono_Ex.dat", .templateFile = "Mono_Ex.tsk", .templateSize = 2280, .parameterOffset = 1882,
     .imageFilePrefix = "MonoEx", .pageMode = true, .gaugeMaximum = 127, .zones = 16, .delayedEntry = 122,
     .sirensStayUnderADelay = false, .keyboardCode = true, .twoFrequencyZone = 7, .doublerZone = 3, .smsBox = false,
     .twoFrequencyKey = "Freq2", .debounce = {0, 5000, 50, 500}, .armDelay = {0, 500, 2, 0},
     .disarmDelay = {0, 500, 2, 0}, .disarmDelayEnabled = true, .zoneOneSirensEnabled = true, .openings = kSixteen,
     .openingSirensChecked = false, .zoneOneDelayedAtStart = false, .modelLabel = u"Mono",
     .closedMaskInverted = false, .ignoreRepeatBit = 3, .twoFrequencyBit = 4, .minVodyBit = 5, .doublerBit = 6,
     .smsBit = -1},
    {.id = "txrlk", .readyCaption = u"Зефра РЛК  V1.3.0",
     .readyCaptionMinVody = u"Зефра РЛК  Безусловный автотест  V1.3.0",
     .settingsFile = "MonoBrd.dat", .templateFile = "MonoBrd2.tsk", .templateSize = 2016, .parameterOffset = 1717,
     .imageFilePrefix = "Btn", .pageMode = false, .gaugeMaximum = 4095, .zones = 7, .delayedEntry = 122,
     .sirensStayUnderADelay = false, .keyboardCode = true, .twoFrequencyZone = 7, .doublerZone = 3, .smsBox = false,
     .twoFrequencyKey = "Freq2", .debounce = {0, 5000, 50, 500}, .armDelay = {0, 500, 2, 0},
     .disarmDelay = {0, 500, 2, 0}, .disarmDelayEnabled = true, .zoneOneSirensEnabled = true, .openings = kSeven,
     .openingSirensChecked = false, .zoneOneDelayedAtStart = false, .modelLabel = u"Mono",
     .closedMaskInverted = false, .ignoreRepeatBit = 3, .twoFrequencyBit = 4, .minVodyBit = 5, .doublerBit = 6,
     .smsBit = -1},
    {.id = "txrvk", .readyCaption = u"Зефра - РВК",
     .readyCaptionMinVody = u"Зефра - РВК  Безусловный автотест",
     .settingsFile = "ZefraRVK.dat", .templateFile = "ZefraRVK.tsk", .templateSize = 2125, .parameterOffset = 1826,
     .imageFilePrefix = "RVK", .pageMode = false, .gaugeMaximum = 4095, .zones = 7, .delayedEntry = 218,
     .sirensStayUnderADelay = true, .keyboardCode = false, .twoFrequencyZone = 7, .doublerZone = 3, .smsBox = false,
     .twoFrequencyKey = "TwoFrequency", .debounce = {0, 5000, 50, 500}, .armDelay = {6, 500, 2, 16},
     .disarmDelay = {4, 500, 2, 16}, .disarmDelayEnabled = false, .zoneOneSirensEnabled = false, .openings = kSeven,
     .openingSirensChecked = true, .zoneOneDelayedAtStart = true, .modelLabel = u"Mono-RVK",
     .closedMaskInverted = true, .ignoreRepeatBit = 3, .twoFrequencyBit = 5, .minVodyBit = 6, .doublerBit = 7,
     .smsBit = -1},
    {.id = "txzefra", .readyCaption = u"Зефра",
     .readyCaptionMinVody = u"Зефра  Безусловный автотест",
     .settingsFile = "NZefraS.dat", .templateFile = "NZefraS.tsk", .templateSize = 1965, .parameterOffset = 1666,
     .imageFilePrefix = "Btn", .pageMode = false, .gaugeMaximum = 4095, .zones = 7, .delayedEntry = 122,
     .sirensStayUnderADelay = false, .keyboardCode = false, .twoFrequencyZone = 0, .doublerZone = 0, .smsBox = true,
     .twoFrequencyKey = nullptr, .debounce = {0, 5000, 50, 150}, .armDelay = {0, 500, 2, 0},
     .disarmDelay = {0, 500, 2, 0}, .disarmDelayEnabled = true, .zoneOneSirensEnabled = true, .openings = kSeven,
     .openingSirensChecked = false, .zoneOneDelayedAtStart = false, .modelLabel = u"Mono",
     .closedMaskInverted = false, .ignoreRepeatBit = 4, .twoFrequencyBit = -1, .minVodyBit = 5, .doublerBit = -1,
     .smsBit = 3},
  };
  // clang-format on
  return facts;
}

// Linear search comparing ids as C strings. Returns the address of the entry in the static table,
// or nullptr when no id matches.
const ZoneProgramFacts* findZoneProgramFacts(const char* id) {
  for (const ZoneProgramFacts& f : zoneProgramFacts())
    if (std::strcmp(f.id, id) == 0) return &f;
  return nullptr;
}

}  // namespace txtest
