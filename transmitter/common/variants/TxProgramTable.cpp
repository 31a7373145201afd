/*
 * Holds the fixed table of the twelve transmitter programs and the lookups and texts built from
 * it. Each TxProgramInfo row gives the chip, write mode, settings and template files, the
 * template's expected size and version, the caption pieces, the event changes and a pointer to a
 * form profile. The zone-input and autotest profiles are defined here; the panel-interface ones
 * are declared in PanelForms.h. Callers find a row with findTxProgram or walk txPrograms, then
 * derive link settings, messages and the caption from that row alone. All of it has static
 * storage, so returned pointers and spans stay valid for the whole run.
 */
#include "TxProgramTable.h"

#include "AutotestFormProfile.h"
#include "PanelForms.h"
#include "ZoneFormProfile.h"
#include "ZoneProgramModel.h"

#include <array>

namespace tx {
namespace {

// Caption suffixes for readyCaption: the five zone-input rows use the first, five panel-interface
// rows the second. Both start with two spaces so they stand apart from the caption.
constexpr const char16_t* kUnconditional = u"  Безусловный автотест";
constexpr const char16_t* kAllObjects = u"  Автотест по всем объектам";

using WM = WriteMode;
using CT = ChipType;
using TP = TemplatePlace;
using F = FlagSource;

// ---- The zone-input forms ------------------------------------------------

// Zones 1-7: CheckBox1-14; zones 8-13: CheckBox26-37; then the three pairs
// the 16-zone form got when its last rows were added.
constexpr SirenControlNames kSirenNames{
    "CheckBox1",  "CheckBox2",  "CheckBox3",  "CheckBox4",  "CheckBox5",  "CheckBox6",  "CheckBox7",  "CheckBox8",
    "CheckBox9",  "CheckBox10", "CheckBox11", "CheckBox12", "CheckBox13", "CheckBox14", "CheckBox26", "CheckBox27",
    "CheckBox28", "CheckBox29", "CheckBox30", "CheckBox31", "CheckBox32", "CheckBox33", "CheckBox34", "CheckBox35",
    "CheckBox36", "CheckBox37", "CheckBox38", "CheckBox41", "CheckBox45", "CheckBox46", "CheckBox47", "CheckBox50",
};

// Opening events of a fresh form: the alarm of each zone ("ТРЕВОГА ЗОНЫ k"
// is entry 97 + k), a fire zone 5 and the panic button on zone 6; the
// 7-zone forms leave zone 7 without one.
constexpr std::array<int, 16> kSixteenZoneOpenings{98, 99, 100, 101, 198, 26, 104, 105,
                                                   106, 107, 108, 109, 110, 111, 112, 113};
// Only seven values are listed; the other nine entries of the 16-element array are zero, and zone
// 7 is given 0 explicitly. By the 97 + k rule, zones 1-4 give 98-101, and in the sixteen-zone list
// zones 7-16 give 104-113.
constexpr std::array<int, 16> kSevenZoneOpenings{98, 99, 100, 101, 198, 26, 0};

// Position i is the FlagSource for slot i of the variant's flagBits. Both lists share their first
// four slots; the RLK list moves TwoFrequency, MinVody and Doubler one slot lower and puts Never
// last, so the same option sits in a different slot in each family.
constexpr std::array<FlagSource, 8> kRvkFlags{F::PicturesSwapped, F::ZoneOneDelay, F::KeyContact, F::IgnoreRepeat,
                                              F::Never,           F::TwoFrequency, F::MinVody,    F::Doubler};
constexpr std::array<FlagSource, 8> kRlkFlags{F::PicturesSwapped, F::ZoneOneDelay, F::KeyContact, F::IgnoreRepeat,
                                              F::TwoFrequency,    F::MinVody,      F::Doubler,    F::Never};

// Differs from the RLK expander form in its flag slots, in the delayed entry (218 against 122) and
// in leaving twoFrequencyKey unset.
constexpr ZoneFormProfile kRvkExForm{
    .variant = {.zones = 16, .flagBits = kRvkFlags},
    .defaults = {.openingEvents = kSixteenZoneOpenings},
    .delayRule = {.delayedEntry = 218, .sirens = ZoneOneSirens::HideAndClear},
    .twoFrequencyZone = 7,
    .doublerZone = 3,
    .sirenNames = &kSirenNames,
};

constexpr ZoneFormProfile kRlkExForm{
    .variant = {.zones = 16, .flagBits = kRlkFlags},
    .defaults = {.openingEvents = kSixteenZoneOpenings},
    .delayRule = {.delayedEntry = 122, .sirens = ZoneOneSirens::HideAndClear},
    .twoFrequencyZone = 7,
    .twoFrequencyKey = "Freq2",
    .doublerZone = 3,
    .sirenNames = &kSirenNames,
};

// Same as kRlkExForm except for the zone count and the seven-zone openings, so both RLK programs
// share flag slots, delay rule and siren names.
constexpr ZoneFormProfile kRlkForm{
    .variant = {.zones = 7, .flagBits = kRlkFlags},
    .defaults = {.openingEvents = kSevenZoneOpenings},
    .delayRule = {.delayedEntry = 122, .sirens = ZoneOneSirens::HideAndClear},
    .twoFrequencyZone = 7,
    .twoFrequencyKey = "Freq2",
    .doublerZone = 3,
    .sirenNames = &kSirenNames,
};

// Zone 1 is always the delayed zone: the delays cannot reach 0, the
// disarming delay and zone 1's sirens cannot be changed, and the rule runs
// once at start-up.
constexpr ZoneFormProfile kRvkForm{
    .variant = {.zones = 7, .normallyClosedInverted = true, .flagBits = kRvkFlags},
    .limits = {.armDelay = {6, 500, 2}, .disarmDelay = {4, 500, 2}},
    .defaults = {.armDelay = 16, .disarmDelay = 16, .openingEvents = kSevenZoneOpenings,
                 .openingSirensFromZoneTwo = true},
    .delayRule = {.delayedEntry = 218, .sirens = ZoneOneSirens::CheckAlarmEdge},
    .twoFrequencyZone = 7,
    .twoFrequencyKey = "TwoFrequency",
    .doublerZone = 3,
    .disarmDelayLocked = true,
    .zoneOneSirensLocked = true,
    .modelLabel = u"Mono-RVK",
    .sirenNames = &kSirenNames,
    .atStartUp = zoneOneDelayRuleAtStartUp,
};

// Among the forms here, the only one with the Sms flag and the SMS box. Its flag list is written
// in place, with Never in the last two slots. It sets no two-frequency or doubler zone and raises
// the debounce to 150 ms.
constexpr ZoneFormProfile kZefraForm{
    .variant = {.zones = 7,
                .flagBits = {F::PicturesSwapped, F::ZoneOneDelay, F::KeyContact, F::Sms, F::IgnoreRepeat, F::MinVody,
                             F::Never, F::Never}},
    .defaults = {.debounceMs = 150, .openingEvents = kSevenZoneOpenings},
    .delayRule = {.delayedEntry = 122, .sirens = ZoneOneSirens::HideAndClear},
    .smsBox = true,
    .sirenNames = &kSirenNames,
};

// ---- The panel autotest form ---------------------------------------------

// 31 panels beside the transmitter's own object, autotest period 4 h 0 min.
constexpr AutotestFormProfile kOrvinoForm{};

// ---- The twelve programs ---------------------------------------------------

// clang-format off
constexpr std::array<TxProgramInfo, 12> kPrograms{{
  {.id = "txrvkex", .caption = u"Зефра РВК с расширителем", .writeMode = WM::Page, .chip = CT::AT89C2051,
   .keyList = true, .keyboardCode = true, .settingsFile = "RVK_Ex.dat", .templateFile = "RVK_Ex.tsk",
   .templateSize = 2371, .version = {2, 0}, .templatePlace = TP::WorkingFolder, .imageFilePrefix = "RVKEx",
   .captionVersion = {2, 0, 0}, .minVodySuffix = kUnconditional, .eventChanges = 0,
   .form = &kRvkExForm},
  {.id = "txrlkex", .caption = u"Зефра РЛК с расширителем", .writeMode = WM::Page, .chip = CT::AT89C2051,
   .keyList = true, .keyboardCode = true, .settingsFile = "Mono_Ex.dat", .templateFile = "Mono_Ex.tsk",
   .templateSize = 2280, .version = {2, 0}, .templatePlace = TP::WorkingFolder, .imageFilePrefix = "MonoEx",
   .captionVersion = {2, 0, 1}, .minVodySuffix = kUnconditional, .eventChanges = kEvent218InClass1,
   .form = &kRlkExForm},
  {.id = "txrlk", .caption = u"Зефра РЛК", .writeMode = WM::Byte, .chip = CT::AT89C2051,
   .keyList = true, .keyboardCode = true, .settingsFile = "MonoBrd.dat", .templateFile = "MonoBrd2.tsk",
   .templateSize = 2016, .version = {1, 3}, .templatePlace = TP::WorkingFolder, .imageFilePrefix = "Btn",
   .captionVersion = {1, 3, 0}, .minVodySuffix = kUnconditional, .eventChanges = kEvent218InClass1,
   .form = &kRlkForm},
  {.id = "txrvk", .caption = u"Зефра - РВК", .writeMode = WM::Byte, .chip = CT::AT89C2051,
   .keyList = true, .keyboardCode = false, .settingsFile = "ZefraRVK.dat", .templateFile = "ZefraRVK.tsk",
   .templateSize = 2125, .version = {1, 2}, .templatePlace = TP::WorkingFolder, .imageFilePrefix = "RVK",
   .minVodySuffix = kUnconditional, .eventChanges = kEvents28To31InClass1 | kEvent89IsSystemTest,
   .form = &kRvkForm},
  {.id = "txzefra", .caption = u"Зефра", .writeMode = WM::Byte, .chip = CT::AT89C2051,
   .keyList = true, .keyboardCode = false, .settingsFile = "NZefraS.dat", .templateFile = "NZefraS.tsk",
   .templateSize = 1965, .version = {4, 7}, .templatePlace = TP::WorkingFolder, .imageFilePrefix = "Btn",
   .minVodySuffix = kUnconditional, .eventChanges = kEvents28To31InClass1 | kEvent89IsSystemTest | kEvent218InClass1,
   .form = &kZefraForm},
  {.id = "txrsk", .caption = u"Зефра РСК", .writeMode = WM::Page, .chip = CT::AT89LP4052,
   .settingsFile = "txrsk.dat", .templateFile = "txrsk.tsk",
   .templateSize = 2195, .version = {2, 2}, .templatePlace = TP::ProgramFolder, .imageFilePrefix = "txrsk",
   .captionVersion = {2, 2, 0}, .minVodySuffix = kAllObjects, .eventChanges = kPanelInterfaceEvents | kEvent90InClass2,
   .form = &kRskPanelForm},
  {.id = "txrnk", .caption = u"Зефра РНК", .writeMode = WM::Page, .chip = CT::AT89LP4052,
   .settingsFile = "Mono_Dig.dat", .templateFile = "Dipl_mn.tsk",
   .templateSize = 1715, .version = {1, 4}, .templatePlace = TP::ProgramFolder, .imageFilePrefix = "Dig_mn",
   .captionVersion = {1, 4, 0}, .minVodySuffix = kAllObjects, .eventChanges = kPanelInterfaceEvents,
   .form = &kRnkPanelForm},
  {.id = "txrk", .caption = u"Зефра РК", .writeMode = WM::Byte, .chip = CT::AT89C2051,
   .settingsFile = "MonoPl_M.dat", .templateFile = "MonoPl_M.tsk",
   .templateSize = 2590, .version = {1, 1}, .templatePlace = TP::WorkingFolder, .imageFilePrefix = "MPlan",
   .minVodySuffix = kAllObjects, .eventChanges = kPanelInterfaceEvents | kEvent89IsSystemTest,
   .form = &kRkPanelForm},
  {.id = "txdig", .caption = u"Zefra + Digiplex", .writeMode = WM::Page, .chip = CT::AT89LP4052,
   .settingsFile = "Zefra_Dig.dat", .templateFile = "Dipl_lp.tsk",
   .templateSize = 1690, .version = {1, 3}, .templatePlace = TP::ProgramFolder, .imageFilePrefix = "Dig",
   .captionVersion = {1, 3, 1}, .minVodySuffix = kAllObjects, .eventChanges = kPanelInterfaceEvents | kEvent89IsSystemTest,
   .form = &kDigPanelForm},
  {.id = "txspec", .caption = u"Zefra + Spectra 5500", .writeMode = WM::Page, .chip = CT::AT89LP4052,
   .settingsFile = "Zefra_Spec.dat", .templateFile = "Dipl_lp.tsk",
   .templateSize = 1690, .version = {1, 3}, .templatePlace = TP::ProgramFolder, .imageFilePrefix = "Spec",
   .minVodySuffix = kAllObjects, .eventChanges = kPanelInterfaceEvents | kEvent89IsSystemTest,
   .form = &kSpecPanelForm},
  {.id = "txfm", .caption = u"Zefra + Spectra1738   Автотест по всем объектам", .writeMode = WM::Byte,
   .chip = CT::AT89C2051, .settingsFile = "Zefra_FM.dat", .templateFile = "Zefra_FM.tsk",
   .templateSize = 2562, .version = {1, 0}, .templatePlace = TP::WorkingFolder, .imageFilePrefix = "Par",
   .readsMinVody = false, .eventChanges = kPanelInterfaceEvents | kEvent89IsSystemTest,
   .form = &kFmPanelForm},
  {.id = "txorv", .caption = u"Zefra + Orvino", .writeMode = WM::Byte, .chip = CT::AT89C2051,
   .settingsFile = "Orvino1.dat", .templateFile = "Orvino1.tsk",
   .templateSize = 1833, .version = {1, 1}, .templatePlace = TP::WorkingFolder, .imageFilePrefix = "Orv",
   .readsMinVody = false, .eventChanges = std::nullopt,
   .form = &kOrvinoForm, .aboutWindow = false},
}};
// clang-format on

}  // namespace

// The span views the static table in declaration order.
std::span<const TxProgramInfo> txPrograms() { return kPrograms; }

// Exact, case-sensitive comparison with each row's Latin-1 id. The ids are distinct, so the first
// hit is the only one; an unknown id gives nullptr.
const TxProgramInfo* findTxProgram(QStringView id) {
  for (const TxProgramInfo& p : kPrograms)
    if (id == QLatin1String(p.id)) return &p;
  return nullptr;
}

// Widens the C string as Latin-1 and reuses the view lookup, so both overloads match the same way.
const TxProgramInfo* findTxProgram(const char* id) { return findTxProgram(QString::fromLatin1(id)); }

// The braced list gives the write mode, the chip and the key-list flag, in that order.
LinkConfig linkConfigFor(const TxProgramInfo& program) {
  return {program.writeMode, program.chip, program.keyList};
}

// Names only the table's bare template file, not the resolved path; the one text covers both a
// missing file and a wrong version.
QString templateMismatchText(const TxProgramInfo& program) {
  return QStringLiteral("Несоответствие версий или не найден файл ") + QLatin1String(program.templateFile);
}

QString templateSizeText(const TxProgramInfo& program) {
  return QStringLiteral("Несоответствие размера файла ") + QLatin1String(program.templateFile);
}

QString captionVersionText(const TxProgramInfo& program) {
  // A negative first part means the row has no caption version, and the text is empty. Rows that
  // omit captionVersion rely on the field's default. Example: {2, 0, 1} becomes "2.0.1".
  if (program.captionVersion[0] < 0) return {};
  return QStringLiteral("%1.%2.%3")
      .arg(program.captionVersion[0])
      .arg(program.captionVersion[1])
      .arg(program.captionVersion[2]);
}

QString readyCaption(const TxProgramInfo& program, bool minVody) {
  QString caption = QString::fromUtf16(program.caption);
  // The suffix needs all three: the caller asks for it, the row reads MinVody, and the row has a
  // suffix. txfm and txorv read no MinVody, and txfm already carries that wording in its caption.
  if (minVody && program.readsMinVody && program.minVodySuffix) caption += QString::fromUtf16(program.minVodySuffix);
  // Example, txrlkex with minVody on: the caption, then kUnconditional, then "  V2.0.1". A row
  // whose captionVersion starts negative gets nothing after the suffix.
  if (program.captionVersion[0] >= 0) caption += QStringLiteral("  V") + captionVersionText(program);
  return caption;
}

}  // namespace tx
