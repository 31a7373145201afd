#pragma once
// The ordered rule dispatch of SetParameter: each rule is a pattern over the
// row name and an action. The patterns are tried in their order and the
// first one that matches decides; no later pattern is tried. Matching is
// case-sensitive and "^" / "$" anchor at the ends of the whole name. Numbers
// the name carries (output, loop, bit) are read back from numbered groups.
#include "Encodings.h"
#include "SetResult.h"

#include <QRegularExpression>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quellor {

class InspectorHost;
class ParameterRow;
class RuleList;
class TDevices;

// One call of a rule's action.
struct RuleCall {
  const QString& name;
  const QString& value;
  TDevices& device;
  InspectorHost& host;
  // The list that dispatched the call: a rule that applies other rules
  // dispatches into its own model's list.
  const RuleList& rules;
  QRegularExpressionMatch match;

  // Group n of the matched pattern as a decimal number; nothing when the
  // group is empty or too long to be a number.
  std::optional<int> group(int n) const;
  // The same, but only when it lies in lo..hi.
  std::optional<int> group(int n, int lo, int hi) const;
  // The ROM image of the device (the program memory the addresses name).
  Bytes& rom() const;
  // The row called rowName in the open inspector; null when no inspector is
  // open (an edit on trial). A row that the inspector lacks is a fault of the
  // map and throws MapError.
  ParameterRow* row(const QString& rowName) const;
};

struct Rule {
  QString pattern;
  std::function<SetResult(const RuleCall&)> action;
};

class RuleList {
 public:
  explicit RuleList(std::vector<Rule> rules);

  int size() const { return static_cast<int>(rules_.size()); }
  const QString& pattern(int index) const { return rules_.at(static_cast<std::size_t>(index)).rule.pattern; }
  // Index of the first rule whose pattern matches name, or -1.
  int indexOfMatch(const QString& name) const;

  // Runs the first matching rule; a name that matches no rule is accepted
  // and changes nothing.
  SetResult dispatch(const QString& name, const QString& value, TDevices& device, InspectorHost& host) const;

 private:
  struct Compiled {
    Rule rule;
    QRegularExpression regex;
  };
  std::vector<Compiled> rules_;
};

}  // namespace quellor
