#include "ProgramForms.h"

#include "autotest/AutotestForm.h"
#include "panels/PanelInterfaceForm.h"
#include "TxProgramTable.h"
#include "zones/ZoneInputForm.h"

namespace tx {

std::unique_ptr<TxFormFrame> makeProgramForm(TxFrameEnvironment environment) {
  const TxProgramInfo& program = *environment.program;
  struct Make {
    TxFrameEnvironment& environment;
    std::unique_ptr<TxFormFrame> operator()(const ZoneFormProfile*) const {
      return std::make_unique<ZoneInputForm>(std::move(environment));
    }
    std::unique_ptr<TxFormFrame> operator()(const PanelFormProfile*) const {
      return std::make_unique<PanelInterfaceForm>(std::move(environment));
    }
    std::unique_ptr<TxFormFrame> operator()(const AutotestFormProfile*) const {
      return std::make_unique<AutotestForm>(std::move(environment));
    }
  };
  return std::visit(Make{environment}, program.form);
}

}  // namespace tx
