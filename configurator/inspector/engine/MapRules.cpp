/*
 * Turns parameter descriptions into rules. Each rule pairs a pattern built from the row name with
 * a call that stores the value through the encoding and, only when the value is accepted, runs a
 * follow-up such as arming the refresh.
 */
#include "MapRules.h"

#include "InspectorHost.h"

namespace quellor {

Rule ruleFor(const Param& p, RuleAction store, AfterStore after) {
  return {QStringLiteral("^%1$").arg(p.name),
          [encoding = p.encoding, store = std::move(store), after = std::move(after)](const RuleCall& call) {
            const SetResult result = store ? store(call) : write(encoding, call.rom(), call.value);
            if (result.accepted && after) after(call);
            return result;
          }};
}

QString numberedPattern(const Numbered& family) {
  return QStringLiteral("^(%1){1}(%2)$").arg(family.prefix, family.digits);
}

Rule ruleFor(const Numbered& family, AfterStore after) {
  return {numberedPattern(family), [family, after = std::move(after)](const RuleCall& call) {
            // With prefix "Naz_sl", first 1 and last 8, "Naz_sl9" still matches the pattern, but 9
            // is outside the range, so there is no n and the value is accepted with nothing
            // written.
            const std::optional<int> n = call.group(2, family.first, family.last);
            if (!n) return SetResult::ok();
            const SetResult result = write(family.encoding(*n), call.rom(), call.value);
            if (result.accepted && after) after(call);
            return result;
          }};
}

AfterStore armRefresh(int tag) {
  if (tag == 0) return {};
  return [tag](const RuleCall& call) { call.host.armRefresh(tag); };
}

}  // namespace quellor
