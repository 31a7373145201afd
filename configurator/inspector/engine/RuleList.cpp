#include "RuleList.h"

#include "Devices.h"
#include "InspectorHost.h"
#include "MapError.h"

#include <stdexcept>

namespace quellor {
namespace {

// "$" would also match before a line break that ends the subject; a name
// ends where the text ends, so a final "$" becomes "\z".
QRegularExpression compile(const QString& pattern) {
  QString text = pattern;
  if (text.endsWith(u'$') && !text.endsWith(QLatin1String("\\$"))) text = text.chopped(1) + QStringLiteral("\\z");
  QRegularExpression regex(text);
  if (!regex.isValid()) throw std::invalid_argument("invalid rule pattern: " + pattern.toStdString());
  regex.optimize();
  return regex;
}

}  // namespace

std::optional<int> RuleCall::group(int n) const {
  bool ok = false;
  const int number = match.captured(n).toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return number;
}

std::optional<int> RuleCall::group(int n, int lo, int hi) const {
  const std::optional<int> number = group(n);
  if (!number || *number < lo || *number > hi) return std::nullopt;
  return number;
}

Bytes& RuleCall::rom() const { return device.Image.rom; }

ParameterRow* RuleCall::row(const QString& rowName) const {
  ParameterTree* inspector = host.inspector();
  if (!inspector) return nullptr;
  if (ParameterRow* r = inspector->find(rowName)) return r;
  throw MapError(QStringLiteral("В инспекторе нет строки %1.").arg(rowName));
}

RuleList::RuleList(std::vector<Rule> rules) {
  rules_.reserve(rules.size());
  for (Rule& rule : rules) {
    QRegularExpression regex = compile(rule.pattern);
    rules_.push_back({std::move(rule), std::move(regex)});
  }
}

int RuleList::indexOfMatch(const QString& name) const {
  for (std::size_t i = 0; i < rules_.size(); ++i)
    if (rules_[i].regex.match(name).hasMatch()) return static_cast<int>(i);
  return -1;
}

SetResult RuleList::dispatch(const QString& name, const QString& value, TDevices& device, InspectorHost& host) const {
  for (const Compiled& c : rules_) {
    QRegularExpressionMatch match = c.regex.match(name);
    if (!match.hasMatch()) continue;
    return c.rule.action(RuleCall{name, value, device, host, *this, std::move(match)});
  }
  return SetResult::ok();
}

}  // namespace quellor
