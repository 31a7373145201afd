#include "ProgramForms.h"

#include "variants/TxProgramTable.h"
#include "zones/ZoneInputForm.h"

namespace tx {

std::unique_ptr<TxFormFrame> makeProgramForm(TxFrameEnvironment environment) {
  const TxProgramInfo& program = *environment.program;
  switch (program.form) {
    case FormKind::ZoneInput:
      if (program.zoneForm) return std::make_unique<ZoneInputForm>(std::move(environment));
      break;
    case FormKind::PanelInterface:
    case FormKind::PanelAutotest:
      break;
  }
  return nullptr;
}

}  // namespace tx
