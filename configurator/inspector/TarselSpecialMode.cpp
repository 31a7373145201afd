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
            (void)write(modes.encoding(*n), call.rom(), QString::number(*v));

            if (*v == 0) {
              call.host.commitPendingEdit();
              for (const ForcedValue& f : forced)
                if (ParameterRow* row = call.row(f.rows.name(*n))) row->setReadOnly(false);
            } else if (*v == 1) {
              for (const ForcedValue& f : forced) {
                call.host.commitPendingEdit();
                (void)call.rules.dispatch(f.rows.name(*n), f.value, call.device, call.host);
                if (ParameterRow* row = call.row(f.rows.name(*n))) {
                  row->setText(show(f.rows.encoding(*n), call.rom()));
                  row->setReadOnly(true);
                }
              }
            }
            return SetResult::ok();
          }};
}

}  // namespace quellor::tarsel
