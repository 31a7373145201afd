// The catalogue: the rows of all families, each at the index of its ModelId.
// A missing or repeated row stops the program at its first use, so the
// catalogue cannot silently disagree with the enumeration.
#include "ModelCatalogue.h"

#include "KestraModels.h"
#include "KrmModels.h"
#include "LumedaModels.h"
#include "OrvinoModels.h"
#include "TarselModels.h"
#include "VX500Models.h"

#include <QtGlobal>

#include <initializer_list>

namespace quellor {
namespace {

std::array<ModelInfo, kModelCount> gatherRows() {
  std::array<ModelInfo, kModelCount> table;
  std::array<bool, kModelCount> filled{};
  for (std::vector<ModelInfo> (*family)() :
       {vx500::models, krm::models, tarsel::models, orvino::models, lumeda::models, kestra::models}) {
    for (ModelInfo& row : family()) {
      const auto i = static_cast<std::size_t>(row.id);
      if (i >= table.size() || filled[i]) qFatal("model row %s is out of range or repeated", row.className);
      filled[i] = true;
      table[i] = std::move(row);
    }
  }
  for (std::size_t i = 0; i < filled.size(); ++i)
    if (!filled[i]) qFatal("model %d has no row", static_cast<int>(i));
  return table;
}

}  // namespace

const std::array<ModelInfo, kModelCount>& modelTable() {
  static const std::array<ModelInfo, kModelCount> kModels = gatherRows();
  return kModels;
}

const ModelInfo& modelInfo(ModelId id) { return modelTable()[static_cast<std::size_t>(id)]; }

const ConfigurationFormat& configurationFormat(ModelId id) { return modelInfo(id).format; }

}  // namespace quellor
