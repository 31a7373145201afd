#include "RefreshRules.h"

#include "ParameterTree.h"

#include <initializer_list>

namespace quellor {
namespace {

using Names = std::initializer_list<const char*>;

std::vector<RowAssignment> assign(RowChange change, Names rows, const QString& suffix = {}) {
  std::vector<RowAssignment> list;
  for (const char* row : rows) list.push_back({QString::fromLatin1(row) + suffix, change});
  return list;
}

std::vector<RowAssignment> operator+(std::vector<RowAssignment> a, const std::vector<RowAssignment>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

RefreshRuleSet controlPanelRules() {
  RefreshRuleSet rules;
  // A standalone panel is always the master of its segment.
  rules.push_back({QStringLiteral("ModeJob"),
                   QStringLiteral("Автономный"),
                   true,
                   {{QStringLiteral("TypeSegment"), RowChange::ShowText, QStringLiteral("Ведущий в сегменте")},
                    {QStringLiteral("TypeSegment"), RowChange::ReadOnly}},
                   {{QStringLiteral("TypeSegment"), RowChange::Editable}},
                   true});
  // Detector type and readiness matter for fire loops, arming and entry
  // delays for security loops.
  for (int n = 1; n <= 8; ++n) {
    const QString loop = QString::number(n);
    rules.push_back({QStringLiteral("Naz_sl") + loop, QStringLiteral("Охранный"), true,
                     assign(RowChange::Disable, {"Typ_iz", "Zadvklsl"}, loop) +
                         assign(RowChange::Enable, {"Zadpost", "Zadvxod"}, loop),
                     assign(RowChange::Enable, {"Typ_iz", "Zadvklsl"}, loop) +
                         assign(RowChange::Disable, {"Zadpost", "Zadvxod"}, loop),
                     false});
  }
  return rules;
}

// How the rows of one Orvino loop follow its type: per row 0 = loses the
// disabled look, 1 = gets it, -1 = unchanged.
struct LoopTypeLine {
  const char* shows;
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

RefreshRuleSet orvinoRules() {
  const Names output1 = {"Nachsost1",    "Zadvkl1",      "Dlitvkl1",     "Dlpause1",    "Actposh1_sl1",
                         "Actposh1_sl2", "Actneis1_sl1", "Actneis1_sl2", "Acttrv1_sl1", "Acttrv1_sl2",
                         "Actohr1_sl1",  "Actohr1_sl2",  "Acttamper1"};
  const Names output2 = {"Nachsost2",    "Zadvkl2",      "Dlitvkl2",     "Dlpause2",    "Actposh2_sl1",
                         "Actposh2_sl2", "Actneis2_sl1", "Actneis2_sl2", "Acttrv2_sl1", "Acttrv2_sl2",
                         "Actohr2_sl1",  "Actohr2_sl2",  "Acttamper2"};
  RefreshRuleSet rules;
  // Output 1 either drives the external siren or works as an executive output.
  rules.push_back(
      {QStringLiteral("Naznout1"), QStringLiteral("Внешняя сирена"), true,
       assign(RowChange::Enable, {"Sirenasound", "Sirenacount", "OpenLockFire"}) + assign(RowChange::Disable, output1),
       assign(RowChange::Disable, {"Sirenasound", "Sirenacount"}) + assign(RowChange::Enable, output1), true});
  // Output 2 either drives a lock or works as an executive output.
  rules.push_back(
      {QStringLiteral("Naznout2"), QStringLiteral("Электромагнитный замок или задвижка"), false,
       assign(RowChange::Disable, {"Upravout2", "Dlitzam", "OpenLockFire"}) + assign(RowChange::Enable, output2),
       assign(RowChange::Enable, {"Upravout2", "Dlitzam"}) + assign(RowChange::Disable, output2), true});
  rules.push_back({QString(), QString(), true, assign(RowChange::Disable, {"TimeResetFire"}), {}, false});
  for (int n = 1; n <= 2; ++n) {
    const QString loop = QString::number(n);
    for (const LoopTypeLine& line : kLoopTypeLines) {
      RefreshStep step{QStringLiteral("Type_sl") + loop, QString::fromUtf8(line.shows), true, {}, {}, false};
      for (int column = 0; column < 6; ++column) {
        if (line.states[column] < 0) continue;
        QString row = QString::fromLatin1(kLoopTypeRows[column]);
        if (column != kSharedRowColumn) row += loop;
        step.ifTrue.push_back({row, line.states[column] ? RowChange::Disable : RowChange::Enable});
      }
      rules.push_back(std::move(step));
    }
    rules.back().commitAfter = true;
  }
  return rules;
}

void apply(const RowAssignment& a, ParameterTree& tree) {
  ParameterRow* row = tree.find(a.row);
  if (!row) return;
  switch (a.change) {
    case RowChange::Disable: row->setCategoryStyle(true); break;
    case RowChange::Enable: row->setCategoryStyle(false); break;
    case RowChange::ReadOnly: row->setReadOnly(true); break;
    case RowChange::Editable: row->setReadOnly(false); break;
    case RowChange::ShowText: row->setText(a.text); break;
  }
}

}  // namespace

const RefreshRuleSet* refreshRuleSet(int tag) {
  static const RefreshRuleSet kControlPanel = controlPanelRules();
  static const RefreshRuleSet kOrvino = orvinoRules();
  switch (tag) {
    case kControlPanelRefresh: return &kControlPanel;
    case kOrvinoRefresh: return &kOrvino;
    default: return nullptr;
  }
}

void applyRefreshRules(const RefreshRuleSet& rules, ParameterTree* tree, const std::function<void()>& commit) {
  for (const RefreshStep& step : rules) {
    if (tree) {
      const ParameterRow* condition = step.conditionRow.isEmpty() ? nullptr : tree->find(step.conditionRow);
      if (step.conditionRow.isEmpty() || condition) {
        const bool holds = step.conditionRow.isEmpty() || ((condition->text() == step.shows) == step.whenEqual);
        for (const RowAssignment& a : holds ? step.ifTrue : step.ifFalse) apply(a, *tree);
      }
    }
    if (step.commitAfter && commit) commit();
  }
}

}  // namespace quellor
