#include "RefreshRules.h"

#include "ParameterTree.h"

namespace quellor {
namespace {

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

std::vector<RowAssignment> assignEach(RowChange change, std::initializer_list<const char*> rows,
                                      const QString& suffix) {
  std::vector<RowAssignment> list;
  for (const char* row : rows) list.push_back({QString::fromLatin1(row) + suffix, change});
  return list;
}

std::vector<RowAssignment> operator+(std::vector<RowAssignment> a, const std::vector<RowAssignment>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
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
