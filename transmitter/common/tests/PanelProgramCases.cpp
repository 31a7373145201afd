/*
 * Shared test data for the panel programs. One table gives each program's fixed facts: captions,
 * files, template size and parameter offset, layout, partitions and settings keys. A second table
 * holds image cases, each giving either bytes expected at offsets from the parameter offset P or
 * the refusal expected. writeCaseSettings turns a case into a settings file, and compareBlock
 * checks a built image against the case. Small byte helpers build the expected blocks, writing
 * numbers high byte first.
 */
#include "PanelProgramCases.h"

#include "EventRecord.h"
#include "PanelProgramModel.h"
#include "CommonSettings.h"
#include "TSimpleIniFile.h"
#include "ZoneSettings.h"
#include "TxProgramTable.h"

#include <cstring>

namespace txtest {
namespace {

// Key names with a number appended, from first to last inclusive: numbered("Obj", 1, 3) gives
// Obj1, Obj2, Obj3.
QStringList numbered(const char* key, int first, int last) {
  QStringList keys;
  for (int i = first; i <= last; ++i) keys << QStringLiteral("%1%2").arg(QLatin1String(key)).arg(i);
  return keys;
}

// Gives TxPart1..TxPartN, each followed by its TxPartEnable key when boxes is set. For example,
// count 2 with boxes gives TxPart1, TxPartEnable1, TxPart2, TxPartEnable2.
QStringList partitionKeys(int count, bool boxes) {
  QStringList keys;
  for (int k = 1; k <= count; ++k) {
    keys << QStringLiteral("TxPart%1").arg(k);
    if (boxes) keys << QStringLiteral("TxPartEnable%1").arg(k);
  }
  return keys;
}

// Concatenates the key groups in the order given; the facts list their keys in that order.
QStringList keys(std::initializer_list<QStringList> parts) {
  QStringList all;
  for (const QStringList& part : parts) all += part;
  return all;
}

// The autotest hour, the autotest minute and BellTime. Every program in the facts lists these
// right after its Obj keys.
const QStringList kTimes{"TimeTestHour", "TimeTestMin", "BellTime"};

// txrsk's 32 panel objects under distinct numbers: panel k is 2000 + k.
QStringList distinctPanels() {
  // Under these numbers the txrsk cases expect 2001 at P+24 and 2032 at P+86.
  QStringList lines;
  for (int k = 1; k <= 32; ++k) lines << QStringLiteral("TxPart%1=%2").arg(k).arg(2000 + k);
  return lines;
}

// Appends lines. writeCaseSettings writes them in order, so a later line for the same key
// overrides an earlier one; the TxPart3=1005 cases rely on this.
QStringList with(QStringList lines, const QStringList& more) { return lines + more; }

// Each value keeps only its low eight bits.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> b;
  for (int v : values) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}

// A number as the code layout stores it, high byte first.
std::vector<std::uint8_t> number(int n) { return bytes({n >> 8, n & 0xFF}); }

// Concatenates the byte blocks in order.
std::vector<std::uint8_t> join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The refusal that every zero-period case expects.
const QString kZeroPeriod = QStringLiteral("Установите ненулевой период тестового сигнала");
// Four zero bytes, placed between record() blocks where a record place is left empty.
const std::vector<std::uint8_t> kEmpty = repeated(0x00, 4);

}  // namespace

// The event record for an object and event code with start code 1, the start code of a fresh form.
std::vector<std::uint8_t> record(int object, int code) {
  const tx::EventRecord r = tx::makeEventRecord(object, 1, code);
  return {r.begin(), r.end()};
}

// count copies of byte; count must not be negative.
std::vector<std::uint8_t> repeated(std::uint8_t byte, int count) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(count), byte);
}

// Built once on the first call and returned by reference, so pointers into it stay valid for the
// whole run.
const std::vector<PanelProgramFacts>& panelProgramFacts() {
  // One entry per panel program; templateSize and parameterOffset locate P. keys lists the
  // section's settings keys in order, assembled from the helpers above. For txrsk that is 5 Obj, 3
  // time keys, 6 flags, 32 TxPart/TxPartEnable pairs and 10 Event keys: 5 + 3 + 6 + 64 + 10 = 88
  // keys.
  static const std::vector<PanelProgramFacts> facts{
      {.id = "txrsk", .readyCaption = u"Зефра РСК  V2.2.0",
       .readyCaptionMinVody = u"Зефра РСК  Автотест по всем объектам  V2.2.0", .settingsFile = "txrsk.dat",
       .templateFile = "txrsk.tsk", .templateBesideProgram = true, .templateSize = 2195, .parameterOffset = 1790, .imageFilePrefix = "txrsk",
       .pageMode = true, .gaugeMaximum = 127, .zoneRowsShown = 5, .zoneObjectsShown = false, .partitions = 32,
       .partitionBoxes = true, .partitionGroup = u"Объекты ПКП", .boxes = {"Doubler", "TwoFreq"},
       .checkedAtStart = {}, .ignoreRepeatCaption = QStringLiteral("Блокировка повт. событий"),
       .entry89 = u"ЗАПРОС БАЛАНСА",
       .keys = keys({numbered("Obj", 1, 5), kTimes,
                     {"IgnoreRepeat", "Broadcast", "GSM", "Alone", "Doubler", "TwoFreq"},
                     partitionKeys(32, true), numbered("Event", 1, 10)})},
      {.id = "txrnk", .readyCaption = u"Зефра РНК  V1.4.0",
       .readyCaptionMinVody = u"Зефра РНК  Автотест по всем объектам  V1.4.0", .settingsFile = "Mono_Dig.dat",
       .templateFile = "Dipl_mn.tsk", .templateBesideProgram = true, .templateSize = 1715, .parameterOffset = 1382, .imageFilePrefix = "Dig_mn",
       .pageMode = true, .gaugeMaximum = 127, .zoneRowsShown = 7, .zoneObjectsShown = true, .partitions = 8,
       .partitionBoxes = true, .partitionGroup = u"Объекты панели", .boxes = {"DigiPower", "ZoneRestore", "Doubler"},
       .checkedAtStart = {}, .ignoreRepeatCaption = QStringLiteral("Блокировка повт. событий"),
       .entry89 = u"ЗАПРОС БАЛАНСА",
       .keys = keys({numbered("Obj", 1, 8), kTimes, {"IgnoreRepeat", "DigiPower", "ZoneRestore", "Doubler"},
                     partitionKeys(8, true), numbered("Event", 1, 16)})},
      {.id = "txrk", .readyCaption = u"Зефра РК", .readyCaptionMinVody = u"Зефра РК  Автотест по всем объектам",
       .settingsFile = "MonoPl_M.dat", .templateFile = "MonoPl_M.tsk", .templateBesideProgram = false, .templateSize = 2590, .parameterOffset = 1320,
       .imageFilePrefix = "MPlan", .pageMode = false, .gaugeMaximum = 4095, .zoneRowsShown = 5,
       .zoneObjectsShown = true, .partitions = 2, .partitionBoxes = false,
       .partitionGroup = u"Объекты панели Spectra 1738", .boxes = {"CheckBox1", "CheckPwr", "ZoneRestore", "Doubler"},
       .checkedAtStart = {"CheckBox1"}, .ignoreRepeatCaption = QStringLiteral("Блокировка повторных событий"),
       .entry89 = u"ТЕСТ СИСТЕМЫ",
       .keys = keys({numbered("Obj", 1, 8), kTimes,
                     {"IgnoreRepeat", "CheckPwr", "ZoneRestore", "TxPart1", "TxPart2", "Command1", "Doubler"},
                     numbered("Event", 1, 16)})},
      {.id = "txdig", .readyCaption = u"Zefra + Digiplex  V1.3.1",
       .readyCaptionMinVody = u"Zefra + Digiplex  Автотест по всем объектам  V1.3.1", .settingsFile = "Zefra_Dig.dat",
       .templateFile = "Dipl_lp.tsk", .templateBesideProgram = true, .templateSize = 1690, .parameterOffset = 1357, .imageFilePrefix = "Dig",
       .pageMode = true, .gaugeMaximum = 127, .zoneRowsShown = 8, .zoneObjectsShown = true, .partitions = 8,
       .partitionBoxes = true, .partitionGroup = u"Объекты панели Digiplex", .boxes = {"SMS", "DigiPower", "ZoneRestore"},
       .checkedAtStart = {"DigiPower"}, .ignoreRepeatCaption = QStringLiteral("Блокировка повт. событий"),
       .entry89 = u"ТЕСТ СИСТЕМЫ",
       .keys = keys({numbered("Obj", 1, 8), kTimes, {"SMS", "IgnoreRepeat", "DigiPower", "ZoneRestore"},
                     partitionKeys(8, true), numbered("Event", 1, 16)})},
      {.id = "txspec", .readyCaption = u"Zefra + Spectra 5500",
       .readyCaptionMinVody = u"Zefra + Spectra 5500  Автотест по всем объектам", .settingsFile = "Zefra_Spec.dat",
       .templateFile = "Dipl_lp.tsk", .templateBesideProgram = true, .templateSize = 1690, .parameterOffset = 1357, .imageFilePrefix = "Spec",
       .pageMode = true, .gaugeMaximum = 127, .zoneRowsShown = 8, .zoneObjectsShown = true, .partitions = 2,
       .partitionBoxes = true, .partitionGroup = u"Объекты панели Spectra 5500",
       .boxes = {"SMS", "DigiPower", "ZoneRest"}, .checkedAtStart = {"DigiPower"},
       .ignoreRepeatCaption = QStringLiteral("Блокировка повт. событий"),
       .entry89 = u"ТЕСТ СИСТЕМЫ",
       .keys = keys({numbered("Obj", 1, 8), kTimes, {"SMS", "IgnoreRepeat", "DigiPower", "ZoneRest"},
                     partitionKeys(2, true), numbered("Event", 1, 16)})},
      {.id = "txfm", .readyCaption = u"Zefra + Spectra1738   Автотест по всем объектам",
       .readyCaptionMinVody = u"Zefra + Spectra1738   Автотест по всем объектам", .settingsFile = "Zefra_FM.dat",
       .templateFile = "Zefra_FM.tsk", .templateBesideProgram = false, .templateSize = 2562, .parameterOffset = 1292, .imageFilePrefix = "Par",
       .pageMode = false, .gaugeMaximum = 4095, .zoneRowsShown = 5, .zoneObjectsShown = true, .partitions = 2,
       .partitionBoxes = false, .partitionGroup = u"Объекты панели Spectra 1738",
       .boxes = {"SMS", "CheckBox1", "CheckPwr", "ZoneRestore"}, .checkedAtStart = {"CheckBox1"},
       .ignoreRepeatCaption = QStringLiteral("Блокировка повторных событий"),
       .entry89 = u"ТЕСТ СИСТЕМЫ",
       .keys = keys({numbered("Obj", 1, 8), kTimes,
                     {"SMS", "IgnoreRepeat", "CheckPwr", "ZoneRestore", "TxPart1", "TxPart2", "Command1"},
                     numbered("Event", 1, 16)})},
  };
  return facts;
}

// A linear search by id using strcmp; returns nullptr for an unknown id.
const PanelProgramFacts* findPanelProgramFacts(const char* id) {
  for (const PanelProgramFacts& f : panelProgramFacts())
    if (std::strcmp(f.id, id) == 0) return &f;
  return nullptr;
}

// Each case names a program and object, then gives either expected blocks or a refusal text. With
// fresh set, the form's defaults are saved; otherwise the section lines go into [Tx<object>], and
// minVody sets the flag in [Common]. Worked for the txrsk defaults at P: 4, 0, then 10 (500 / 50),
// two bytes that vary with program and options, 1, then 1001 as 0x03, 0xE9. Likewise BellTime=250
// gives 5, object 1500 gives 0x05, 0xDC, 2000 gives 0x07, 0xD0 and 7000 gives 0x1B, 0x58.
const std::vector<PanelImageCase>& panelImageCases() {
  // Offsets are from P. The fresh form: autotest 4 h 0 min, debounce 500 ms.
  static const std::vector<PanelImageCase> cases{
      // ---- txrsk: code layout, 5 zones, 32 panel objects ------------------
      {.program = "txrsk", .name = "defaults", .object = 1001, .fresh = true,
       .expected = {{0, bytes({4, 0, 10, 0x00, 0x04, 1, 0x03, 0xE9})},
                    {8, join({number(1001), number(1001), number(1001), number(1001), number(1001), repeated(0, 6)})},
                    {24, join({number(1001), number(1002)})},
                    {86, number(1032)},
                    {88, repeated(0xFF, 16)},
                    {104, bytes({27, 28, 30, 29})},
                    {197, bytes({2})},  // entry 90 has class 2 here
                    {363, join({bytes({0x00, 0x00}), repeated(0xFF, 40)})}}},
      // Restore gives every panel object 1001: the first pair is refused.
      {.program = "txrsk", .name = "unknown object: every panel 1001", .object = 1001,
       .refusal = QStringLiteral("Одинаковые номера ПКП [1] и [2]")},
      {.program = "txrsk", .name = "panels 3 and 7 share a number", .object = 1001,
       .section = with(distinctPanels(), {"TxPart3=1005", "TxPart7=1005"}),
       .refusal = QStringLiteral("Одинаковые номера ПКП [3] и [7]")},
      {.program = "txrsk", .name = "an unchecked panel does not count", .object = 1001,
       .section = with(distinctPanels(), {"TxPart3=1005", "TxPart7=1005", "TxPartEnable3=0"}),
       .expected = {{24 + 4, bytes({0, 0})}, {24 + 12, number(1005)}}},
      // Zone 1 reports under the own number (its mark goes), zone 2 under
      // 1600, panel 5 unchecked; "МинВоды" keeps the other marks.
      {.program = "txrsk", .name = "zones, marks, mode and two frequencies", .object = 1500, .minVody = true,
       .section = with(distinctPanels(), {"TimeTestHour=6", "TimeTestMin=30", "BellTime=250", "IgnoreRepeat=1",
                                          "TwoFreq=1", "Obj2=1600", "Event1=1", "Event4=99", "TxPartEnable5=0"}),
       .expected = {{0, bytes({6, 30, 5, 0x03, 0x27, 1, 0x05, 0xDC})},
                    {8, join({number(1500), number(1600), number(1500), number(1500), number(1500), repeated(0, 6)})},
                    {24, number(2001)},
                    {32, bytes({0, 0})},
                    {86, number(2032)},
                    {88, join({bytes({0x00, 0xFF, 0xFF, 0x62}), repeated(0xFF, 12)})},
                    {364, join({bytes({0x00, 0xFF, 0x00}), repeated(0xFF, 6), repeated(0x00, 4), bytes({0xFF}),
                                repeated(0x00, 27)})}}},
      // "GSM" takes "2 частоты" away and the doubler zone 3, even when the
      // file says otherwise.
      {.program = "txrsk", .name = "GSM with the doubler", .object = 1001,
       .section = with(distinctPanels(), {"Broadcast=0", "GSM=1", "Doubler=1", "TwoFreq=1", "Event3=20", "Event5=20"}),
       .expected = {{3, bytes({0x02, 0x18})}, {88, bytes({0xFF, 0xFF, 19, 0xFF, 0xFF, 0xFF})}}},

      // ---- txrnk: code layout, 8 zones, 8 partitions ----------------------
      {.program = "txrnk", .name = "defaults", .object = 1001, .fresh = true,
       .expected = {{0, bytes({4, 0, 10, 0x00, 0x00, 1, 0x03, 0xE9})},
                    {8, join({number(1001), number(1001), number(1001), number(1001), number(1001), number(1001),
                              number(1001), number(1001)})},
                    {24, join({number(1001), number(1001), number(1001), number(1001), number(1001), number(1001),
                               number(1001), number(1001)})},
                    {40, repeated(0xFF, 16)},
                    {56, bytes({27, 28, 30, 29})},
                    {315, join({bytes({0x00, 0x00}), repeated(0xFF, 16)})}}},
      // Partition 4 unchecked: 0x0000 and no mark; two zones under 3000:
      // only the first is marked.
      {.program = "txrnk", .name = "partition 4 unchecked, two zones share a number", .object = 2000,
       .minVody = true,
       .section = {"Obj1=3000", "Obj2=3000", "Event1=5", "Event4=7", "DigiPower=1", "ZoneRestore=1", "Doubler=1",
                   "TxPart1=4001", "TxPart2=4002", "TxPart3=4003", "TxPart4=4004", "TxPart5=4005", "TxPart6=4006",
                   "TxPart7=4007", "TxPart8=4008", "TxPartEnable4=0"},
       .expected = {{3, bytes({0x03, 0x1E, 1, 0x07, 0xD0})},
                    {8, join({number(3000), number(3000), number(2000)})},
                    {24, join({number(4001), number(4002), number(4003), bytes({0, 0}), number(4005)})},
                    {38, number(4008)},
                    {40, bytes({4, 0xFF, 0xFF, 6, 0xFF})},
                    {316, bytes({0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00,
                                 0x00, 0x00, 0x00})}}},
      {.program = "txrnk", .name = "zero autotest period", .object = 1001,
       .section = {"TimeTestHour=0", "TimeTestMin=0"}, .refusal = kZeroPeriod},
      {.program = "txrnk", .name = "a zone number outside 1001-32000", .object = 1001, .section = {"Obj3=99999"},
       .refusal = QStringLiteral("номер объекта 99999 ключа Obj3 в разделе [Tx1001] должен быть от 1001 до 32000"),
       .atRestore = true},

      // ---- txdig: code layout, SMS --------------------------------------
      {.program = "txdig", .name = "defaults", .object = 1001, .fresh = true,
       .expected = {{0, bytes({4, 0, 10, 0x00, 0x04, 1, 0x03, 0xE9})},
                    {40, repeated(0xFF, 16)},
                    {315, join({bytes({0x00, 0x00}), repeated(0xFF, 16)})}}},
      // "SMS" sets 255 h 59 min on restore whatever the period saved.
      {.program = "txdig", .name = "SMS, zone 8, no МинВоды", .object = 3333,
       .section = {"TimeTestHour=9", "SMS=1", "IgnoreRepeat=1", "DigiPower=0", "ZoneRestore=1", "Obj8=3400",
                   "Event16=10", "Event1=3"},
       .expected = {{0, bytes({255, 59, 3, 0x81, 0x13, 1})},
                    {22, number(3400)},
                    {40, bytes({2})},
                    {55, bytes({9})},
                    {316, join({bytes({0x00}), repeated(0xFF, 16)})}}},
      {.program = "txdig", .name = "zero autotest period", .object = 1001,
       .section = {"TimeTestHour=0", "TimeTestMin=0"}, .refusal = kZeroPeriod},
      // No partition at all is a transmitter of zones only: built, no panel
      // numbers, no panel marks.
      {.program = "txdig", .name = "every partition unchecked", .object = 1001, .minVody = true,
       .section = {"TxPartEnable1=0", "TxPartEnable2=0", "TxPartEnable3=0", "TxPartEnable4=0", "TxPartEnable5=0",
                   "TxPartEnable6=0", "TxPartEnable7=0", "TxPartEnable8=0"},
       .expected = {{4, bytes({0x08})}, {24, repeated(0, 16)}, {316, join({bytes({0x00}), repeated(0xFF, 16)})}}},

      // ---- txspec: code layout, 2 partitions in 8 places ----------------
      {.program = "txspec", .name = "defaults", .object = 1001, .fresh = true,
       .expected = {{0, bytes({4, 0, 10, 0x00, 0x04, 1, 0x03, 0xE9})},
                    {24, join({number(1001), number(1001), repeated(0, 12)})},
                    {316, join({bytes({0x00}), repeated(0xFF, 16)})}}},
      {.program = "txspec", .name = "partition 2 unchecked, МинВоды", .object = 7000, .minVody = true,
       .section = {"TxPart1=5000", "TxPart2=5001", "TxPartEnable2=0", "ZoneRest=1", "DigiPower=1"},
       .expected = {{4, bytes({0x1C, 1, 0x1B, 0x58})},
                    {24, join({number(5000), repeated(0, 14)})},
                    {316, join({bytes({0x00}), repeated(0xFF, 8), bytes({0x00}), repeated(0xFF, 7)})}}},
      {.program = "txspec", .name = "zero autotest period", .object = 1001,
       .section = {"TimeTestHour=0", "TimeTestMin=0"}, .refusal = kZeroPeriod},

      // ---- txrk: record layout -------------------------------------------
      {.program = "txrk", .name = "defaults", .object = 1001, .fresh = true,
       .expected = {{0, bytes({4, 0, 10, 0x00, 0x00})},
                    {5, repeated(0, 40)},
                    {45, join({record(1001, 27), record(1001, 28), record(1001, 30), record(1001, 29),
                               record(1001, 250), record(1001, 0), repeated(0, 28)})},
                    {97, record(1001, 65)},
                    {97 + 4 * 56, join({record(1001, 81), record(1001, 186), record(1001, 252), repeated(0, 16),
                                        record(1001, 22)})},
                    {557 + 4 * 56, join({kEmpty, record(1001, 186), kEmpty})},
                    {1027, bytes({0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1})},
                    {1040, join({repeated(1, 33), repeated(2, 26), repeated(0, 4), repeated(1, 52), repeated(1, 33)})}}},
      {.program = "txrk", .name = "zones, power box, zone restore, МинВоды", .object = 1234, .minVody = true,
       .section = {"Obj2=2222", "Obj3=2222", "Event1=20", "Event4=40", "Event6=30", "CheckPwr=1", "ZoneRestore=1",
                   "Command1=0", "TxPart1=3001", "TxPart2=3002"},
       .expected = {{3, bytes({0x07, 0x04})},
                    {5, join({record(1234, 19), kEmpty, kEmpty, record(2222, 39), kEmpty, record(2222, 29), kEmpty})},
                    {45, join({repeated(0, 16), record(1234, 250)})},
                    {65, join({record(1234, 0), kEmpty, record(2222, 0), kEmpty, kEmpty, kEmpty, record(3001, 0),
                               record(3002, 0)})},
                    {97, record(3001, 65)},
                    {97 + 4 * 56, join({kEmpty, record(3001, 186), record(3001, 252), record(3001, 29)})},
                    {97 + 4 * 83, record(3001, 161)},
                    {97 + 4 * 114, record(3001, 144)},
                    {557 + 4 * 58, join({kEmpty, record(3002, 29)})},
                    {557 + 4 * 98, record(3002, 176)}}},
      {.program = "txrk", .name = "255 h 59 min: no autotest records", .object = 1001,
       .section = {"TimeTestHour=255", "TimeTestMin=59"},
       .expected = {{0, bytes({255, 59})}, {45, record(1001, 27)}, {65, repeated(0, 32)}, {97, record(1001, 65)}}},
      {.program = "txrk", .name = "zero autotest period", .object = 1001,
       .section = {"TimeTestHour=0", "TimeTestMin=0"}, .refusal = kZeroPeriod},
      {.program = "txrk", .name = "a partition number that is not a number", .object = 1001,
       .section = {"TxPart2=abc"},
       .refusal = QStringLiteral("значение \"abc\" ключа TxPart2 в разделе [Tx1001] не является целым числом"),
       .atRestore = true},

      // ---- txfm: record layout, every distinct object autotested ----------
      {.program = "txfm", .name = "defaults", .object = 1001, .fresh = true,
       .expected = {{0, bytes({4, 0, 10, 0x00, 0x00})},
                    {45, join({record(1001, 27), record(1001, 28), record(1001, 30), record(1001, 29),
                               record(1001, 250), record(1001, 0), repeated(0, 28)})},
                    {97 + 4 * 56, record(1001, 81)}}},
      // "МинВоды" set in the file changes nothing here.
      {.program = "txfm", .name = "distinct objects without МинВоды", .object = 1001, .minVody = true,
       .section = {"IgnoreRepeat=1", "Obj1=1500", "Event2=50", "TxPart1=1600", "TxPart2=1600"},
       .expected = {{3, bytes({0x01, 0x02})},
                    {5, join({kEmpty, record(1500, 49)})},
                    {65, join({record(1001, 0), record(1500, 0), repeated(0, 16), record(1600, 0), kEmpty})}}},
      {.program = "txfm", .name = "SMS", .object = 1001, .section = {"SMS=1", "TimeTestHour=2"},
       .expected = {{0, bytes({255, 59, 3, 0x00, 0x01})}, {65, repeated(0, 32)}}},
      {.program = "txfm", .name = "zero autotest period", .object = 1001,
       .section = {"TimeTestHour=0", "TimeTestMin=0"}, .refusal = kZeroPeriod},
  };
  // Returned by reference to a static built once, so tests can index the cases or look them up by
  // name.
  return cases;
}

bool writeCaseSettings(const QString& path, const PanelImageCase& c) {
  const tx::TxProgramInfo& program = *tx::findTxProgram(c.program);
  return tx::runSettingsTask(path, {}, [&](tx::TSimpleIniFile& ini) {
    // ComPort=1 is written in every case, so [Common] is always present; МинВоды follows as a byte
    // only when minVody is set.
    ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("ComPort"), 1);
    if (c.minVody) ini.WriteByte(QStringLiteral("Common"), QStringLiteral("МинВоды"), 1);
    // A fresh case saves the object as a newly opened form with these common settings would. The
    // return leaves only the lambda, so no section lines are written.
    if (c.fresh) {
      tx::PanelProgramModel fresh(program);
      fresh.commonSettingsRead({.comPort = 1, .minVody = c.minVody});
      fresh.setObjectNumber(c.object);
      fresh.saveObject(ini);
      return;
    }
    // Each line is split at its first '=': the key is the part before it and the value is
    // everything after.
    for (const QString& line : c.section) {
      const qsizetype eq = line.indexOf(u'=');
      // transmitterSection(c.object) names the object's section, which the cases' refusal texts
      // show as [Tx1001] for object 1001.
      ini.WriteString(tx::transmitterSection(c.object), line.left(eq), line.mid(eq + 1));
    }
  }).ok();
}

// Returns an empty string when every expected byte matches, or else a message about the first
// mismatch, with offsets relative to P. For example, txrsk with P = 1790 and the block {86,
// number(2032)} checks image[1876] == 0x07 and image[1877] == 0xF0.
QString compareBlock(const QByteArray& image, int P, const PanelImageCase& c) {
  for (const BlockBytes& e : c.expected)
    for (std::size_t i = 0; i < e.bytes.size(); ++i) {
      // The absolute index: P plus the block's offset plus the byte's place within the block.
      const int at = P + e.offset + static_cast<int>(i);
      // An expected byte that lies past the image's end is reported instead of being read.
      if (at >= image.size()) return QStringLiteral("P+%1: past the image's end (%2)").arg(at - P).arg(image.size());
      // Read as unsigned, so 0xFF compares as 255 against the expected byte.
      const int got = static_cast<std::uint8_t>(image[at]);
      if (got != e.bytes[i])
        return QStringLiteral("P+%1: 0x%2 instead of 0x%3")
            .arg(at - P)
            .arg(got, 2, 16, QLatin1Char('0'))
            .arg(int(e.bytes[i]), 2, 16, QLatin1Char('0'));
    }
  return {};
}

}  // namespace txtest
