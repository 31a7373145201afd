/*
 * Builds the Orvino parameter families from per-loop and per-output address tables, places their
 * rows under categories, and maps row names back to encodings for writing. byteFamily wraps an
 * encoding lambda, called with the row number n, into a Numbered with a loop or output caption.
 * eventFamily makes an OutputLoops whose encoding picks output n's byte and a bit shifted by loop
 * m. The section helpers add a category through RowBuilder and then one row per number.
 * outputLoopRule parses a row name back into (n, m) so the same encoding serves the write.
 */
#include "OrvinoParameters.h"

#include "ItemLists.h"
#include "RowBuilder.h"

namespace quellor::orvino {
namespace {

// The addresses of a family by its number (n = 1 first).
template <std::size_t N>
std::uint16_t at(const std::array<std::uint16_t, N>& addresses, int n) {
  // n is 1-based: n = 2 on kEntryDelays reads index 1, that is 0x3A. std::array::at throws
  // std::out_of_range for n outside 1..N, and n = 0 converts to a huge size_t rather than to -1,
  // so it throws too.
  return addresses.at(static_cast<std::size_t>(n - 1));
}

// Two-entry tables hold one address per loop, four-entry tables one per output, always read
// through at() with a 1-based number.
constexpr std::array<std::uint16_t, 2> kEntryDelays = {0x3E, 0x3A};
constexpr std::array<std::uint16_t, 2> kArmingDelays = {0x40, 0x3C};
constexpr std::array<std::uint16_t, 2> kReadiness = {0x86, 0x88};
constexpr std::uint16_t kResetTime = 0x8A;
constexpr std::uint16_t kFireRequery = 0x82;
constexpr std::uint16_t kTamperSensors = 0x9A;
constexpr std::uint16_t kInitialStates = 0x42;
constexpr std::array<std::uint16_t, 4> kSwitchDelays = {0x44, 0x46, 0x5E, 0x60};
constexpr std::array<std::uint16_t, 4> kSwitchDurations = {0x48, 0x4A, 0x62, 0x64};
constexpr std::array<std::uint16_t, 4> kPauses = {0x4C, 0x4E, 0x66, 0x68};
// Per output: alarm in loops 1, 2 (bits 0, 1) and tamper (bit 7).
constexpr std::array<std::uint16_t, 4> kAlarmEvents = {0x52, 0x5A, 0x72, 0x74};
// Per output: fault in loops 1, 2 (bits 0, 1) and fire in loops 1, 2 (bits 2, 3).
constexpr std::array<std::uint16_t, 4> kFaultFireEvents = {0x50, 0x58, 0x6E, 0x70};
// Per output: a loop armed, loops 1, 2 (bits 6, 7).
constexpr std::array<std::uint16_t, 4> kArmedEvents = {0x54, 0x5C, 0x6A, 0x6C};
constexpr int kTamperBit = 7;

// Every family built here starts numbering at 1; outputs chooses the "Выход №" caption, otherwise
// the "Шлейф №" caption.
Numbered byteFamily(const char* prefix, const std::function<Encoding(int)>& encoding, int last, bool outputs) {
  return Numbered{QString::fromLatin1(prefix), 1, last, outputs ? outputCaption() : loopCaption(), encoding};
}

// Output n selects its own byte and loop m shifts the bit from bitOfLoop1: the fire family (bit 2)
// for output 3, loop 2 gives BitCheck{0x6E, 3}. The address table is captured by value, so the
// lambda does not depend on the caller's array.
OutputLoops eventFamily(const char* prefix, const std::array<std::uint16_t, 4>& addresses, int bitOfLoop1,
                        int first = 1) {
  return OutputLoops{QString::fromLatin1(prefix), first, kOutputs, kLoops,
                     [addresses, bitOfLoop1](int n, int m) -> Encoding {
                       return BitCheck{at(addresses, n), bitOfLoop1 + m - 1};
                     }};
}

// Inclusive range; first > last gives an empty list.
std::vector<int> allOf(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

}  // namespace

// Output 1, loop 2 of "Actposh" gives "Actposh1_sl2", the form outputLoopRule's pattern parses
// back.
QString OutputLoops::name(int n, int m) const {
  return prefix + QString::number(n) + QStringLiteral("_sl") + QString::number(m);
}

std::function<QString(int)> loopCaption() { return numberedCaption(QStringLiteral("Шлейф №")); }
std::function<QString(int)> outputCaption() { return numberedCaption(QStringLiteral("Выход №")); }

Param deviceAddress() {
  return {QStringLiteral("Addr"), QStringLiteral("Адрес прибора в системе"),
          MaskedNumber{kDeviceAddress, 1, 31, 0x1F, true}};
}

// Texts and patterns are gathered into two parallel lists in list order, so item i's text stands
// for pattern i; both lists and otherPattern are copied into the lambda.
Numbered loopType(const std::vector<LoopTypeItem>& list, std::uint8_t otherPattern, int loops) {
  QStringList items;
  std::vector<std::uint8_t> patterns;
  for (const LoopTypeItem& item : list) {
    items << QString::fromUtf8(item.text);
    patterns.push_back(item.pattern);
  }
  return byteFamily(
      "Type_sl",
      [items, patterns, otherPattern](int n) -> Encoding {
        return LoopPattern{kLoopTypes, n, items, patterns, otherPattern};
      },
      loops, false);
}

Numbered fireRequery(int loops) {
  return byteFamily(
      "Replay_sl",
      [](int n) -> Encoding {
        // Each loop is one bit of a single shared byte: loop 1 is bit 0, loop 2 bit 1.
        return BitChoice{kFireRequery, n - 1, {QStringLiteral("Нет"), QStringLiteral("Перезапрос")},
                         BitChoice::Store::SecondSets};
      },
      loops, false);
}

Numbered tamperSensor() {
  // All loops share kTamperSensors; loop n is bit n-1.
  return byteFamily("Tamper_sensor", [](int n) -> Encoding { return BitCheck{kTamperSensors, n - 1}; }, kLoops, false);
}

Numbered entryDelay() {
  return byteFamily("Zadvh_sl", [](int n) -> Encoding { return NumberChoice{at(kEntryDelays, n), 0, 255}; }, kLoops,
                    false);
}

Numbered armingDelay() {
  return byteFamily("Zadpos_sl", [](int n) -> Encoding { return NumberChoice{at(kArmingDelays, n), 0, 255}; },
                    kLoops, false);
}

Numbered readiness(int loops) {
  // Unlike the delays, which take 0..255, readiness takes 1..60. A loops value above 2 would make
  // at() throw for row 3.
  return byteFamily("TimeReadyFire_sl", [](int n) -> Encoding { return NumberChoice{at(kReadiness, n), 1, 60}; },
                    loops, false);
}

Param resetTime() {
  return {QStringLiteral("TimeResetFire"), QStringLiteral("Длительность сброса пожарных извещателей (сек.)"),
          NumberChoice{kResetTime, 1, 30}};
}

Numbered initialState() {
  return byteFamily(
      "Nachsost",
      [](int n) -> Encoding {
        return BitChoice{kInitialStates, n - 1, {QStringLiteral("Выключен"), QStringLiteral("Включен")},
                         BitChoice::Store::SecondSets};
      },
      kOutputs, true);
}

Numbered switchDelay() {
  return byteFamily("Zadvkl", [](int n) -> Encoding { return NumberChoice{at(kSwitchDelays, n), 0, 255}; }, kOutputs,
                    true);
}

Numbered switchDuration(const QString& special) {
  return byteFamily(
      "Dlitvkl",
      [special](int n) -> Encoding {
        // special is captured by value and offered first, ahead of the numbers that
        // leadThenNumbers builds up to 255.
        return NumberWithSpecial{at(kSwitchDurations, n), leadThenNumbers(special, 255), 0};
      },
      kOutputs, true);
}

Numbered pause() {
  return byteFamily(
      "Dlpause",
      [](int n) -> Encoding {
        return NumberWithSpecial{at(kPauses, n), leadThenNumbers(QStringLiteral("Нет импульсного включения"), 255), 0};
      },
      kOutputs, true);
}

Numbered tamperActivation(int first) {
  Numbered family =
      byteFamily("Acttamper", [](int n) -> Encoding { return BitCheck{at(kAlarmEvents, n), kTamperBit}; }, kOutputs,
                 true);
  // first is set after building, so the rows start at first while the encoding still reads
  // kAlarmEvents[n-1]. With first = 2, output 1 has no row, and output 2 reads 0x5A, bit 7.
  family.first = first;
  return family;
}

OutputLoops alarmActivation() { return eventFamily("Acttrv", kAlarmEvents, 0); }
// Fault and fire share the same bytes: fault starts at bit 0 and fire at bit 2, so loop m of fire
// uses bit m+1. Armed starts at bit 6, so it uses bit m+5.
OutputLoops faultActivation(int first) { return eventFamily("Actneis", kFaultFireEvents, 0, first); }
OutputLoops fireActivation() { return eventFamily("Actposh", kFaultFireEvents, 2); }
OutputLoops armedActivation() { return eventFamily("Actohr", kArmedEvents, 6); }

ParameterRow* familySection(RowBuilder& b, ParameterRow* parent, const Category& category, const Numbered& family,
                            const std::vector<int>& numbers) {
  ParameterRow* c = b.category(parent, category);
  // An empty list means every number from first to last; otherwise only the listed numbers get
  // rows, in the order given.
  for (int n : numbers.empty() ? allOf(family.first, family.last) : numbers) b.row(c, family.at(n));
  return c;
}

void outputLoopSection(RowBuilder& b, ParameterRow* parent, const Category& category, const OutputLoops& family,
                       const std::vector<int>& outputs, int loops) {
  ParameterRow* c = b.category(parent, category);
  for (int n : outputs) {
    // Each output gets its own subcategory named prefix n, so its loop rows sit beneath it.
    ParameterRow* output = b.category(c, family.prefix + QString::number(n), outputCaption()(n));
    for (int m = 1; m <= loops; ++m) b.add(output, family.name(n, m), loopCaption()(m), family.encoding(n, m));
  }
}

ParameterRow* loopTypeSection(RowBuilder& b, ParameterRow* parent, const Numbered& family) {
  // The wider pick style holds only while the loop-type rows are built; the builder is then set
  // back to 5 for all later rows.
  b.setPickStyle(true, 8);
  ParameterRow* c = familySection(b, parent, {QStringLiteral("Type_sl"), QStringLiteral("Тип шлейфа")}, family);
  b.setPickStyle(true, 5);
  return c;
}

ParameterRow* fixedRow(RowBuilder& b, ParameterRow* parent, const QString& name, const QString& caption,
                       const QString& text) {
  // The offered list and the current value are the same single text.
  return b.pick(parent, name, caption, {text}, text);
}

Rule outputLoopRule(const OutputLoops& family) {
  // Each digit group matches one digit, so numbers above 9 never match. When the output is outside
  // first..last or the loop is outside 1..loops, the call succeeds without writing: with first =
  // 2, "Actneis1_sl1" changes nothing.
  return {QStringLiteral("^(%1){1}(\\d{1})(_sl){1}(\\d{1})$").arg(family.prefix), [family](const RuleCall& call) {
            const std::optional<int> n = call.group(2, family.first, family.last);
            const std::optional<int> m = call.group(4, 1, family.loops);
            return n && m ? write(family.encoding(*n, *m), call.rom(), call.value) : SetResult::ok();
          }};
}

}  // namespace quellor::orvino
