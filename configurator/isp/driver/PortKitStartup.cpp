/*
 * Opens the port kit at start-up and closes it at exit, and tells whether programming is possible.
 * A failed open is reported with the kit's hint before the edit-only question.
 */
#include "PortKitStartup.h"

#include "ProgrammingTexts.h"

namespace quellor::isp {

bool startPortKit(PortKit& kit, suite::PromptService& prompt) {
  if (!kit.OpenTVicPort()) {
    const QString hint = kit.driverProblem();
    prompt.error(hint.isEmpty() ? text::kDriverCannotOpen : text::kDriverCannotOpen + QLatin1Char('\r') + hint);
  }
  if (!kit.IsDriverOpened()) {
    const suite::MessageButton answer =
        prompt.show(suite::MessageType::Warning, text::kEditOnly, suite::Ok | suite::Cancel);
    // Any answer other than Ok ends start-up.
    if (answer != suite::Ok) return false;
  }
  return true;
}

void stopPortKit(PortKit& kit) { kit.CloseTVicPort(); }

bool programmingAvailable(PortKit& kit) { return kit.IsDriverOpened() && kit.GetLPTNumPorts() != 0; }

}  // namespace quellor::isp
