#include "ProgramForms.h"

#include "autotest/AutotestForm.h"
#include "panels/PanelInterfaceForm.h"
#include "TxProgramTable.h"
#include "zones/ZoneInputForm.h"

namespace tx {

std::unique_ptr<TxFormFrame> makeProgramForm(TxFrameEnvironment environment) {
  const TxProgramInfo& program = *environment.program;
  switch (program.form) {
    case FormKind::ZoneInput:
      if (program.zoneForm) return std::make_unique<ZoneInputForm>(std::move(environment));
      break;
    case FormKind::PanelInterface:
      if (program.panelForm) return std::make_unique<PanelInterfaceForm>(std::move(environment));
      break;
    case FormKind::PanelAutotest:
      if (program.autotestForm) return std::make_unique<AutotestForm>(std::move(environment));
      break;
  }
  return nullptr;
}

}  // namespace tx
