#include "ProgramModels.h"

#include "AutotestProgramModel.h"
#include "PanelProgramModel.h"
#include "TxProgramTable.h"
#include "ZoneProgramModel.h"

namespace tx {

std::unique_ptr<TxProgramModel> makeProgramModel(const TxProgramInfo& program) {
  struct Make {
    const TxProgramInfo& program;
    std::unique_ptr<TxProgramModel> operator()(const ZoneFormProfile*) const {
      return std::make_unique<ZoneProgramModel>(program);
    }
    std::unique_ptr<TxProgramModel> operator()(const PanelFormProfile*) const {
      return std::make_unique<PanelProgramModel>(program);
    }
    std::unique_ptr<TxProgramModel> operator()(const AutotestFormProfile*) const {
      return std::make_unique<AutotestProgramModel>(program);
    }
  };
  return std::visit(Make{program}, program.form);
}

}  // namespace tx
