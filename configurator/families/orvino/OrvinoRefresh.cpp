/*
 * Builds, once, the ordered list of refresh steps for the Orvino panel. Two steps switch the rows
 * of outputs 1 and 2 according to each output's purpose text. A step that disables the shared
 * reset row comes next, followed by one step per loop type for each of the two loops. The
 * loop-type steps are expanded from kLoopTypeLines, turning each state column into an Enable or
 * Disable of a named row.
 */
#include "OrvinoRefresh.h"

#include <initializer_list>

namespace quellor::orvino {
namespace {

using Names = std::initializer_list<const char*>;

// How the rows of one Orvino loop follow its type: per row 0 = loses the
// disabled look, 1 = gets it, -1 = unchanged.
struct LoopTypeLine {
  // The type text whose selection applies this line's states.
  const char* shows;
  // Columns follow the order of kLoopTypeRows.
  int states[6];
};
constexpr const char* kLoopTypeRows[6] = {"Zadvh_sl",         "Zadpos_sl",     "Replay_sl",
                                          "TimeReadyFire_sl", "TimeResetFire", "Tamper_sensor"};
// "TimeResetFire" is one row for both loops; the others carry the loop number.
constexpr int kSharedRowColumn = 4;

const LoopTypeLine kLoopTypeLines[] = {
    {"Охранный", {0, 0, 1, 1, -1, 0}},
    {"Пожарный активный", {1, 1, 0, 0, 0, 1}},
    {"Охранно-пожарный активный", {0, 0, 0, 0, 0, 1}},
    {"Охранно-пожарный пассивный", {0, 0, 1, 1, -1, 1}},
    {"Комбинированный пожарный", {1, 1, 0, 0, 0, 1}},
    {"Тревожный (аварийный)", {0, 1, 1, 1, -1, 1}},
    {"Тревожно-пожарный пассивный", {0, 1, 1, 1, -1, 1}},
    {"Тревожно-пожарный активный", {0, 1, 0, 0, 0, 1}},
};

RefreshRuleSet makeRefreshRules() {
  const Names output1 = {"Nachsost1",    "Zadvkl1",      "Dlitvkl1",     "Dlpause1",    "Actposh1_sl1",
                         "Actposh1_sl2", "Actneis1_sl1", "Actneis1_sl2", "Acttrv1_sl1", "Acttrv1_sl2",
                         "Actohr1_sl1",  "Actohr1_sl2",  "Acttamper1"};
  const Names output2 = {"Nachsost2",    "Zadvkl2",      "Dlitvkl2",     "Dlpause2",    "Actposh2_sl1",
                         "Actposh2_sl2", "Actneis2_sl1", "Actneis2_sl2", "Acttrv2_sl1", "Acttrv2_sl2",
                         "Actohr2_sl1",  "Actohr2_sl2",  "Acttamper2"};
  // output1 and output2 list the rows each output has as an executive output. They are disabled
  // while the output serves its fixed purpose and enabled otherwise.
  RefreshRuleSet rules;
  // Output 1 either drives the external siren or works as an executive output.
  rules.push_back(
      {QStringLiteral("Naznout1"), QStringLiteral("Внешняя сирена"), true,
       assignEach(RowChange::Enable, {"Sirenasound", "Sirenacount", "OpenLockFire"}) +
           assignEach(RowChange::Disable, output1),
       assignEach(RowChange::Disable, {"Sirenasound", "Sirenacount"}) + assignEach(RowChange::Enable, output1),
       true});
  // Output 2 either drives a lock or works as an executive output.
  rules.push_back(
      {QStringLiteral("Naznout2"), QStringLiteral("Электромагнитный замок или задвижка"), false,
       assignEach(RowChange::Disable, {"Upravout2", "Dlitzam", "OpenLockFire"}) +
           assignEach(RowChange::Enable, output2),
       assignEach(RowChange::Enable, {"Upravout2", "Dlitzam"}) + assignEach(RowChange::Disable, output2),
       true});
  // Pushed ahead of the loop-type steps, whose column 4 is only ever 0 or -1, so those steps can
  // enable this row and never disable it.
  rules.push_back({QString(), QString(), true, assignEach(RowChange::Disable, {"TimeResetFire"}), {}, false});
  for (int n = 1; n <= 2; ++n) {
    const QString loop = QString::number(n);
    for (const LoopTypeLine& line : kLoopTypeLines) {
      RefreshStep step{QStringLiteral("Type_sl") + loop, QString::fromUtf8(line.shows), true, {}, {}, false};
      for (int column = 0; column < 6; ++column) {
        if (line.states[column] < 0) continue;
        QString row = QString::fromLatin1(kLoopTypeRows[column]);
        if (column != kSharedRowColumn) row += loop;
        // 1 maps to Disable and 0 to Enable. For loop 2 and "Пожарный активный", Zadvh_sl2,
        // Zadpos_sl2 and Tamper_sensor2 are disabled, while Replay_sl2, TimeReadyFire_sl2 and
        // TimeResetFire are enabled.
        step.ifTrue.push_back({row, line.states[column] ? RowChange::Disable : RowChange::Enable});
      }
      rules.push_back(std::move(step));
    }
    // Only the last of each loop's eight steps carries commitAfter.
    rules.back().commitAfter = true;
  }
  return rules;
}

}  // namespace

const RefreshRuleSet& refreshRules() {
  // The function-local static is built on the first call only, and C++ makes that initialization
  // thread-safe.
  static const RefreshRuleSet rules = makeRefreshRules();
  return rules;
}

}  // namespace quellor::orvino
