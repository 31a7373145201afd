/*
 * Lists the eight Tarsel models of the catalogue, each given as a designated-initialiser row.
 * Every row passes through tarselModel, which fills in what all of them share: the family, a
 * TTarsel device, the ROM label and no stored name. The four smoke-extraction modules go first
 * through smokeOutputModule, which adds picture 5 and their common key list. Each row also points
 * to its parameter map: the panel, fire-suppression or Ravena map, or an outputModuleMap<Id>
 * instantiation that builds its map from outputModuleDescription once, on first use.
 */
#include "TarselModels.h"

#include "Devices.h"
#include "OutputModuleMaps.h"
#include "TarselPTMap.h"
#include "TarselPanelMap.h"
#include "TarselRavenaMap.h"

namespace quellor::tarsel {
namespace {

// What every Tarsel model shares; a row gives the rest. The ROM failure
// message names the image itself unless the row says otherwise.
ModelInfo tarselModel(ModelInfo row) {
  // Every Tarsel model, whatever its class name, creates its device as TTarsel.
  row.family = Family::Tarsel;
  row.makeDevice = makeDevice<TTarsel>;
  // Only BUKTarsel sets its own label, so its failure message says "Tarsel12" while its image is
  // "TARSEL12"; the other models repeat their image name.
  if (!row.romImageLabel) row.romImageLabel = row.romImage;
  row.format.storesName = false;  // the Tarsel readers read "Name" and "Type" and ignore them
  return row;
}

// The keys of the output modules of the smoke-extraction systems.
std::vector<ConfigKey> smokeOutputKeys() {
  // The bytes 0x2F01 to 0x2F1F, followed by fourteen single bytes. BUKTarsel lists the same
  // fourteen and adds 0x2E80 to 0x2E83.
  return KeyList()
      .range(0x2F01, 0x2F1F)
      .bytes({0x2F20, 0x2F31, 0x2F52, 0x2F53, 0x2F54, 0x2F55, 0x2F56, 0x2F57, 0x2F58, 0x2F59, 0x2F5A, 0x2F5B,
              0x2F5C, 0x2F5D})
      .take();
}

// Shared by Tarsel8A, Tarsel8B, Tarsel8C and Tarsel9, so these four rows give no picture or format
// of their own.
ModelInfo smokeOutputModule(ModelInfo row) {
  // Only these modules use picture 5; every other Tarsel row sets 4.
  row.picture = 5;
  // The format is set before tarselModel runs, so its storesName = false is applied on top of what
  // keyFormat returns.
  row.format = keyFormat(smokeOutputKeys(), 0);
  return tarselModel(row);
}

}  // namespace

// In the captions the "A" of "мод.8A" and the "C" of "мод.8C" are Latin
// letters, the "Б" of "мод.8Б" is Cyrillic; the caption of Tarsel8A has an
// unmatched closing parenthesis.
std::vector<ModelInfo> models() {
  // Tarsel and TarselIMP keep whole ranges starting at 0x2E80, and TarselPT a list of single
  // bytes. BUKTarsel's extra bytes 0x2E80 to 0x2E83 are where its four valve switching times lie.
  // Each outputModuleMap<Id> here works only for an id that outputModuleDescription handles; any
  // other id would throw MapError when its map is first built.
  return {
      tarselModel({.id = ModelId::Tarsel,
                   .className = "TTarsel",
                   .builderClassName = "TInsTarselDevices",
                   .key = "Tarsel",
                   .caption = "Тарсель",
                   .picture = 4,
                   .romImage = "TARSEL",
                   .format = keyFormat(KeyList().range(0x2E80, 0x2F73).take(), 0),
                   .parameterMap = panelMap}),
      tarselModel({.id = ModelId::TarselPT,
                   .className = "TTarselPT",
                   .builderClassName = "TInsTarselPTDevices",
                   .key = "TarselPT",
                   .caption = "Тарсель с МЗАСП мод.7 (для систем пожаротушения)",
                   .picture = 4,
                   .romImage = "TARSELPT",
                   .format = keyFormat(KeyList()
                                           .bytes({0x2F20, 0x2F27, 0x2F28, 0x2F29, 0x2F2A, 0x2F2B, 0x2F34, 0x2F3A,
                                                   0x2F3B, 0x2F3C, 0x2F3D, 0x2F52, 0x2F53, 0x2F56, 0x2F57, 0x2F6E})
                                           .take(),
                                       0),
                   .parameterMap = fireSuppressionMap}),
      smokeOutputModule({.id = ModelId::Tarsel8A,
                         .className = "TTarsel8A",
                         .builderClassName = "TInsTarsel8ADevices",
                         .key = "Tarsel8A",
                         .caption = "Тарсель мод.8A для систем дымоудаления \"Орвино на один этаж\")",
                         .romImage = "TARSEL8A",
                         .parameterMap = outputModuleMap<ModelId::Tarsel8A>}),
      smokeOutputModule({.id = ModelId::Tarsel8B,
                         .className = "TTarsel8B",
                         .builderClassName = "TInsTarsel8BDevices",
                         .key = "Tarsel8B",
                         .caption = "Тарсель мод.8Б для систем дымоудаления \"Орвино на два этажа\"",
                         .romImage = "TARSEL8B",
                         .parameterMap = outputModuleMap<ModelId::Tarsel8B>}),
      smokeOutputModule({.id = ModelId::Tarsel8C,
                         .className = "TTarsel8C",
                         .builderClassName = "TInsTarsel8CDevices",
                         .key = "Tarsel8C",
                         .caption = "Тарсель мод.8C",
                         .romImage = "TARSEL8C",
                         .parameterMap = outputModuleMap<ModelId::Tarsel8C>}),
      smokeOutputModule({.id = ModelId::Tarsel9,
                         .className = "TTarsel9",
                         .builderClassName = "TInsTarsel9Devices",
                         .key = "Tarsel9",
                         .caption = "Тарсель мод.9",
                         .romImage = "TARSEL9",
                         .parameterMap = outputModuleMap<ModelId::Tarsel9>}),
      tarselModel({.id = ModelId::TarselIMP,
                   .className = "TTarselIMP",
                   .builderClassName = "TInsTarselIMPDevices",
                   .key = "TarselIMP",
                   .caption = "Тарсель для системы \"Равена\"",
                   .picture = 4,
                   .romImage = "TRS_IMP",
                   .format = keyFormat(KeyList().range(0x2E80, 0x2F6D).take(), 0),
                   .parameterMap = ravenaMap}),
      tarselModel({.id = ModelId::BUKTarsel,
                   .className = "TBUKTarsel",
                   .builderClassName = "TInsBUKTarselDevices",
                   .key = "BUKTarsel",
                   .caption = "БУИК \"Тарсель\" комплек 12 (Блок управления и контроля клапанов)",
                   .picture = 4,
                   .romImage = "TARSEL12",
                   .romImageLabel = "Tarsel12",
                   .format = keyFormat(KeyList()
                                           .bytes({0x2F20, 0x2F31, 0x2F52, 0x2F53, 0x2F54, 0x2F55, 0x2F56, 0x2F57,
                                                   0x2F58, 0x2F59, 0x2F5A, 0x2F5B, 0x2F5C, 0x2F5D, 0x2E80, 0x2E81,
                                                   0x2E82, 0x2E83})
                                           .take(),
                                       0),
                   .parameterMap = outputModuleMap<ModelId::BUKTarsel>}),
  };
}

}  // namespace quellor::tarsel
