/*
 * Builds the rows and set-parameter rules for the event flags of outputs К1 to К4 from two tables:
 * kCommonGroups, which every output has, and furtherGroups(), indexed by output minus one. Each
 * group becomes a category of eight check rows named Rel<c>_<kind>1 to Rel<c>_<kind>8, where row g
 * is bit g-1 of the byte eventMaskAddress gives for that output and kind. eventFlagRules matches
 * those same names with one rule per kind and writes the same bit. attentionGroups and
 * attentionGroupRule likewise share attentionGroupLoop, so a row and its rule always agree on the
 * byte and bit.
 */
#include "TarselEventGroups.h"

#include "MapParameters.h"
#include "TarselParameters.h"
#include "TarselSections.h"

#include <array>

namespace quellor::tarsel {
namespace {

// How the eight rows of an event group are captioned.
enum class Captions {
  Loop,            // "Шлейф №"g
  ShiftedLoop,     // "Шлейф №"(g+8)
  AdditionalLoop,  // "Дополнительный шлейф №"(g+8)
  // Row 2 of these groups is "Не используется"; groupFlags gives it the hidden look and passes no
  // look function to any other kind of group.
  OtherEvents,     // the events of the "Другие" groups, the second one hidden
};

struct EventGroup {
  const char* category;  // a suffix after "K"c for the common groups, else the whole name
  const char* caption;
  const char* kind;  // row names are "Rel"c"_"kind g
  Captions captions;
};

// The category suffix is appended to "K" and the output number, so output 2's fire group is the
// category "K2_Fire".
constexpr std::array<EventGroup, 4> kCommonGroups = {{
    {"_Attention", "Внимание", "vn", Captions::Loop},
    {"_Fire", "Пожар", "p", Captions::Loop},
    {"_Alarm", "Тревога", "tr", Captions::Loop},
    {"_Fault", "Неисправность", "neis", Captions::Loop},
}};

// Each output's own further groups, in display order (К1's attention event
// groups follow them).
const std::array<std::vector<EventGroup>, kOutputs>& furtherGroups() {
  // Indexed by output minus one. К4 has two further groups and the other outputs three. groupFlags
  // expects eventMaskAddress to give a byte for each output and kind listed here.
  static const std::array<std::vector<EventGroup>, kOutputs> groups = {{
      {{"Rel1_prz", "Другие", "prz", Captions::OtherEvents},
       {"Rel1_pogr", "Пожар в шлейфах приборов Орвино", "pogd", Captions::ShiftedLoop},
       {"Rel1_trevd", "Тревога в шлейфах приборов Орвино", "trevd", Captions::ShiftedLoop}},
      {{"Rel2_trevd", "Тревога в шлейфах приборов Орвино", "trevd", Captions::AdditionalLoop},
       {"Rel2_pogd", "Пожар в шлейфах приборов Орвино", "pogd", Captions::AdditionalLoop},
       {"Rel2_oxr", "Перевод в режим охраны", "oxr", Captions::Loop}},
      {{"Rel3_neisd", "Неисправность в шлейфах приборов Орвино", "neisd", Captions::AdditionalLoop},
       {"Rel3_trevd", "Тревога в шлейфах приборов Орвино", "trevd", Captions::AdditionalLoop},
       {"Rel3_prz", "Другие", "prz", Captions::OtherEvents}},
      // К4's additional-loop group is named like a fault group but shows as an alarm group.
      {{"Rel4_neisd", "Тревога в шлейфах приборов Орвино", "neisd", Captions::AdditionalLoop},
       {"Rel4_sos", "Состояние \"не норма\"", "sos", Captions::Loop}},
  }};
  return groups;
}

// The kinds of groups in the order their rules are tried.
constexpr std::array<const char*, 10> kRuleKinds = {"vn",  "p",   "tr",  "neis",  "pogd",
                                                    "trevd", "oxr", "prz", "neisd", "sos"};

// The captions of a "Другие" group's eight rows: row g shows entry g-1.
constexpr std::array<const char*, 8> kOtherEvents = {
    "Сброс",
    "Не используется",
    "Отсутствие батареи",
    "Отсутствие сети",
    "Плохая батарея",
    "Вскрытие корпуса прибора",
    "Короткое замыкание линии оповещения",
    "Обрыв линии оповещения",
};
constexpr int kUnusedOtherEvent = 2;
// One flag per bit of a mask byte; the rules accept flag numbers 1 to 8 only.
constexpr int kFlags = 8;

std::function<QString(int)> groupCaptions(Captions captions) {
  switch (captions) {
    case Captions::Loop: return loopCaption;
    // Rows are numbered from 8 on, so row 1 of such a group reads "Шлейф №9".
    case Captions::ShiftedLoop: return numberedCaption(QStringLiteral("Шлейф №"), 8);
    case Captions::AdditionalLoop: return numberedCaption(QStringLiteral("Дополнительный шлейф №"), 8);
    case Captions::OtherEvents:
      // g runs from 1 to kFlags here, so the index stays within the eight texts.
      return [](int g) { return QString::fromUtf8(kOtherEvents[static_cast<std::size_t>(g - 1)]); };
  }
  return {};
}

// The eight flags of output c's group.
Numbered groupFlags(int output, const EventGroup& group) {
  // The optional is dereferenced with no check, which holds only for the output and kind pairs in
  // the two tables.
  const std::uint16_t address = *eventMaskAddress(output, group.kind);
  // For output 2 and kind "trevd" the rows are "Rel2_trevd1" to "Rel2_trevd8", and "Rel2_trevd3"
  // checks bit 2 of the group's byte.
  return {QStringLiteral("Rel%1_").arg(output) + QLatin1String(group.kind), 1, kFlags, groupCaptions(group.captions),
          [address](int g) { return BitCheck{address, g - 1}; },
          group.captions == Captions::OtherEvents ? lookOf(kUnusedOtherEvent, kUnusedOtherEvent, Look::Hidden)
                                                  : std::function<Look(int)>{}};
}

// The category is added under parent, its eight flag rows are placed in it, and b.advance()
// follows, as it does after every group.
void eventGroup(RowBuilder& b, ParameterRow* parent, int output, const QString& categoryName, const EventGroup& group) {
  b.rows(b.category(parent, categoryName, QString::fromUtf8(group.caption)), groupFlags(output, group));
  b.advance();
}

}  // namespace

// output must be between 1 and kOutputs, since it indexes furtherGroups() at output minus one.
void eventGroups(RowBuilder& b, ParameterRow* parent, int output) {
  for (const EventGroup& group : kCommonGroups)
    eventGroup(b, parent, output, QStringLiteral("K%1").arg(output) + QLatin1String(group.category), group);
  for (const EventGroup& group : furtherGroups()[static_cast<std::size_t>(output - 1)])
    eventGroup(b, parent, output, QLatin1String(group.category), group);
}

void attentionGroups(RowBuilder& b, ParameterRow* parent, int loops) {
  ParameterRow* groups = b.category(parent, QStringLiteral("Rel1_ili"), QStringLiteral("Группы событий \"Внимание\""));
  // Each group k gets its own category "Rel1_ili"k, and row g of it is the bit that
  // attentionGroupLoop(k, g) names.
  for (int k = 1; k <= kAttentionGroupCount; ++k) {
    const QString name = QStringLiteral("Rel1_ili") + QString::number(k);
    b.rows(b.category(groups, name, QStringLiteral("Группа №") + QString::number(k)),
           {name + QStringLiteral("_sl"), 1, loops, loopCaption, [k](int g) { return attentionGroupLoop(k, g); }});
    b.advance();
  }
}

std::vector<Rule> eventFlagRules(int outputs) {
  std::vector<Rule> rules;
  // Each kind is followed directly by one digit in the pattern, so "Rel1_pogd3" cannot match the
  // "p" rule and "Rel1_neisd3" cannot match the "neis" one. Names with two-digit numbers match no
  // rule.
  for (const char* kind : kRuleKinds)
    rules.push_back({QStringLiteral("^(Rel){1}(\\d{1})(_%1){1}(\\d{1})$").arg(QLatin1String(kind)),
                     [kind, outputs](const RuleCall& call) {
                       // Gives no value when the output number lies outside 1..outputs.
                       const std::optional<int> c = call.group(2, 1, outputs);
                       const std::optional<int> g = call.group(4, 1, kFlags);
                       const std::optional<std::uint16_t> address = c ? eventMaskAddress(*c, kind) : std::nullopt;
                       // An output above outputs, or a kind for which eventMaskAddress has no
                       // byte, is accepted and writes nothing.
                       if (!g || !address) return SetResult::ok();
                       return BitCheck{*address, *g - 1}.write(call.rom(), call.value);
                     }});
  return rules;
}

Rule attentionGroupRule(int loops) {
  // Any number of digits is matched here, and the range checks decide: a group above
  // kAttentionGroupCount or a loop above loops is accepted and writes nothing.
  return {QStringLiteral("^(Rel1_ili){1}(\\d+)(_sl){1}(\\d+)$"), [loops](const RuleCall& call) {
            const std::optional<int> k = call.group(2, 1, kAttentionGroupCount);
            const std::optional<int> g = call.group(4, 1, loops);
            return k && g ? attentionGroupLoop(*k, *g).write(call.rom(), call.value) : SetResult::ok();
          }};
}

}  // namespace quellor::tarsel
