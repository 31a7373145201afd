#include "RuleList.h"
#include "TarselPanelMap.h"

#include "InspectorTestSupport.h"

namespace quellor {
namespace {

TEST(RuleList, TheFirstMatchingPatternDecidesAndReadsItsNumberedGroups) {
  test::InspectorWorld world;
  auto device = world.device(ModelId::Tarsel);
  QStringList calls;
  auto record = [&calls](const char* tag) {
    return [&calls, tag](const RuleCall& call) {
      calls << QStringLiteral("%1 %2 %3")
                   .arg(QLatin1String(tag), call.match.captured(2), QString::number(call.group(4).value_or(-1)));
      return SetResult::ok();
    };
  };
  const RuleList rules({
      {QStringLiteral("^(Rel1_ili){1}(\\d+)(_sl){1}(\\d+)$"), record("ili")},
      {QStringLiteral("^(Rel){1}(\\d{1})(_vn){1}(\\d{1})$"), record("vn")},
      {QStringLiteral("^(Rel){1}(\\d+)"), record("any")},
  });
  for (const char* name : {"Rel1_ili3_sl7", "Rel2_vn5", "Rel12_vn5", "rel2_vn5", "Rel2_vn5\n", "Other"})
    EXPECT_TRUE(rules.dispatch(QString::fromLatin1(name), QStringLiteral("1"), *device, world.host).accepted);
  // "Rel12_vn5" has two digits where the second rule allows one; "rel2_vn5"
  // matches nothing (case-sensitive); a line break after the name fails the
  // anchored "$", so only the third pattern, open at its end, takes it.
  EXPECT_EQ(calls, (QStringList{"ili 3 7", "vn 2 5", "any 12 -1", "any 2 -1"}));
  EXPECT_EQ(rules.indexOfMatch(QStringLiteral("Other")), -1);
}

// A rule that applies another rule dispatches into the list that called it,
// so a variant's rules never reach into another model's list.
TEST(RuleList, ARuleThatDispatchesAgainUsesItsOwnList) {
  test::InspectorWorld world;
  auto device = world.device(ModelId::Tarsel);
  QStringList calls;
  auto listWith = [&calls](const char* tag) {
    return RuleList({
        {QStringLiteral("^Outer$"),
         [](const RuleCall& call) {
           return call.rules.dispatch(QStringLiteral("Inner"), call.value, call.device, call.host);
         }},
        {QStringLiteral("^Inner$"),
         [&calls, tag](const RuleCall& call) {
           calls << QLatin1String(tag) + QLatin1Char(' ') + call.value;
           return SetResult::refused(QStringLiteral("inner"));
         }},
    });
  };
  const RuleList first = listWith("first");
  const RuleList second = listWith("second");
  const SetResult r = second.dispatch(QStringLiteral("Outer"), QStringLiteral("5"), *device, world.host);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.refusal, QStringLiteral("inner"));
  EXPECT_EQ(first.dispatch(QStringLiteral("Outer"), QStringLiteral("6"), *device, world.host).refusal,
            QStringLiteral("inner"));
  EXPECT_EQ(calls, (QStringList{"second 5", "first 6"}));
}

// Which of the panel's rules (numbered from 1) each name reaches.
TEST(TarselRules, EachNameReachesItsRuleInTheOrderGiven) {
  const RuleList& rules = tarsel::panelMap().rules;
  ASSERT_EQ(rules.size(), 35);
  const std::pair<const char*, int> cases[] = {
      {"Ipaddr", 1},
      {"Nachrel4", 2},
      {"Neodno1", 3},
      {"Zumer", 4},
      {"Dlitsiren", 5},
      {"Regum", 6},
      {"Kpisk", 7},
      {"Rel1_ili4_sl8", 8},
      {"T_viklsl", 9},
      {"Naz_sl3", 10},
      {"Typ_iz8", 11},
      {"Rel1_vn1", 12},
      {"Rel4_p8", 13},
      {"Rel2_tr3", 14},
      {"Rel3_neis2", 15},
      {"Rel1_pogd1", 16},
      {"Rel2_trevd8", 17},
      {"Rel2_oxr4", 18},
      {"Rel3_prz2", 19},
      {"Rel4_neisd1", 20},
      {"Rel4_sos8", 21},
      {"Zad_rel1", 22},
      {"Dl_rel4", 23},
      {"Zadpost8", 24},
      {"Zadvxod1", 25},
      {"Dl_paus3", 26},
      {"Zadvklsl2", 27},
      {"Razd63_1_8", 28},
      {"Razd0_0_1", 28},
      {"Adr11", 29},
      {"Povtor", 30},
      {"Snit_rel2", 31},
      {"Snrel3", 32},
      {"ModeJob", 33},
      {"TypeSegment", 34},
      {"Sp_rely4", 35},
      // Not rule names: wrong case, extra text, categories.
      {"ipaddr", 0},
      {"Ipaddr1", 0},
      {"Naz_sl10", 0},
      {"Rel1_ili", 0},
      {"Rel1_prz", 0},
      {"Section5_1", 0},
      {"K1_Fire", 0},
      {"Razd100_0_1", 0},
  };
  for (const auto& [name, rule] : cases) EXPECT_EQ(rules.indexOfMatch(QString::fromLatin1(name)) + 1, rule) << name;
}

}  // namespace
}  // namespace quellor
