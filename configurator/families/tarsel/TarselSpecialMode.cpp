#include "TarselSpecialMode.h"

#include "InspectorHost.h"
#include "MapRules.h"
#include "RefusalTexts.h"

namespace quellor::tarsel {

Rule specialModeRule(const Numbered& modes, std::vector<ForcedValue> forced) {
  return {numberedPattern(modes), [modes, forced = std::move(forced)](const RuleCall& call) {
            const std::optional<int> n = call.group(2, modes.first, modes.last);
            if (!n) return SetResult::ok();
            const std::optional<int> v = decimalValue(call.value);
            if (!v) return SetResult::refused(refusal::wrongForm());
            if (SetResult r = write(modes.encoding(*n), call.rom(), QString::number(*v)); !r.accepted) return r;

            if (*v == 0) {
              call.host.commitPendingEdit();
              std::vector<ParameterRow*> rows;
              for (const ForcedValue& f : forced) rows.push_back(call.row(f.rows.name(*n)));
              for (ParameterRow* row : rows)
                if (row) row->setReadOnly(false);
            } else if (*v == 1) {
              // Every forced value first, each after a commit; the rows are
              // locked only once all of them were accepted.
              for (const ForcedValue& f : forced) {
                call.host.commitPendingEdit();
                const SetResult r = call.rules.dispatch(f.rows.name(*n), f.value, call.device, call.host);
                if (!r.accepted) return r;
              }
              // Every row is looked up before any changes, so a missing one
              // leaves all of them as they were.
              std::vector<ParameterRow*> rows;
              for (const ForcedValue& f : forced) rows.push_back(call.row(f.rows.name(*n)));
              for (std::size_t i = 0; i < rows.size(); ++i) {
                if (!rows[i]) continue;
                rows[i]->setText(show(forced[i].rows.encoding(*n), call.rom()));
                rows[i]->setReadOnly(true);
              }
            }
            return SetResult::ok();
          }};
}

}  // namespace quellor::tarsel
