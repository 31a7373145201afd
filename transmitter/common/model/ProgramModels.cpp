#include "model/ProgramModels.h"

#include "variants/TxProgramTable.h"
#include "zoneform/ZoneProgramModel.h"

namespace tx {

std::unique_ptr<TxProgramModel> makeProgramModel(const TxProgramInfo& program) {
  switch (program.form) {
    case FormKind::ZoneInput:
      return program.zoneForm ? std::make_unique<ZoneProgramModel>(program) : nullptr;
    case FormKind::PanelInterface:
    case FormKind::PanelAutotest:
      break;
  }
  return nullptr;
}

}  // namespace tx
