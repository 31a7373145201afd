#include "ProgramModels.h"

#include "AutotestProgramModel.h"
#include "PanelProgramModel.h"
#include "TxProgramTable.h"
#include "ZoneProgramModel.h"

namespace tx {

std::unique_ptr<TxProgramModel> makeProgramModel(const TxProgramInfo& program) {
  switch (program.form) {
    case FormKind::ZoneInput:
      return program.zoneForm ? std::make_unique<ZoneProgramModel>(program) : nullptr;
    case FormKind::PanelInterface:
      return program.panelForm ? std::make_unique<PanelProgramModel>(program) : nullptr;
    case FormKind::PanelAutotest:
      return program.autotestForm ? std::make_unique<AutotestProgramModel>(program) : nullptr;
  }
  return nullptr;
}

}  // namespace tx
