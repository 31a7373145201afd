#pragma once
// The rule sets of the dependent-row refresh, as data. Each step finds rows
// by name and assigns the disabled look, the read-only state or a displayed
// text; steps run in order, so a later step overrides an earlier one for the
// same row. A step whose row does not exist in the current inspector is
// skipped; so are the assignments of a step whose condition row does not
// exist.
//
// The rule sets belong to the families: a map names its rule set beside the
// tag that its rules arm (ParameterMap), and the refresh asks the builder of
// the open inspector for the rule set of the armed tag.
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

namespace quellor {

class ParameterTree;

enum class RowChange {
  Disable,  // gets the disabled look (category style)
  Enable,   // loses the disabled look
  ReadOnly,
  Editable,  // not read-only
  ShowText,  // displays the assignment's text
};

struct RowAssignment {
  QString row;
  RowChange change;
  QString text = {};
};

struct RefreshStep {
  QString conditionRow;   // empty: the step always applies ifTrue
  QString shows;          // the text the condition row is compared with, exactly
  bool whenEqual = true;  // false: the condition holds when the row shows another text
  std::vector<RowAssignment> ifTrue;
  std::vector<RowAssignment> ifFalse;
  bool commitAfter = false;  // commit the pending in-place edit after the step
};

using RefreshRuleSet = std::vector<RefreshStep>;

// The same change for each of rows, each name followed by suffix (a loop's
// number, for instance).
std::vector<RowAssignment> assignEach(RowChange change, std::initializer_list<const char*> rows,
                                      const QString& suffix = {});

// The assignments of a, then those of b.
std::vector<RowAssignment> operator+(std::vector<RowAssignment> a, const std::vector<RowAssignment>& b);

// Applies a rule set to the rows of tree (nothing when tree is null; commit
// still runs where the rule set says so).
void applyRefreshRules(const RefreshRuleSet& rules, ParameterTree* tree, const std::function<void()>& commit);

}  // namespace quellor
