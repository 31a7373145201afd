#include "TarselRefresh.h"

namespace quellor::tarsel {
namespace {

RefreshRuleSet makePanelRefreshRules() {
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
                     assignEach(RowChange::Disable, {"Typ_iz", "Zadvklsl"}, loop) +
                         assignEach(RowChange::Enable, {"Zadpost", "Zadvxod"}, loop),
                     assignEach(RowChange::Enable, {"Typ_iz", "Zadvklsl"}, loop) +
                         assignEach(RowChange::Disable, {"Zadpost", "Zadvxod"}, loop),
                     false});
  }
  return rules;
}

}  // namespace

const RefreshRuleSet& panelRefreshRules() {
  static const RefreshRuleSet rules = makePanelRefreshRules();
  return rules;
}

}  // namespace quellor::tarsel
