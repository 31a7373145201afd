#include "LumedaModels.h"

#include "Devices.h"
#include "LumedaControllerMap.h"
#include "LumedaNMap.h"

namespace quellor::lumeda {
namespace {

// What every Lumeda model shares; a row gives the rest. A missing key
// reads as 255.
ModelInfo lumedaModel(ModelInfo row) {
  row.picture = 1;
  row.family = quellor::Family::Lumeda;
  row.romImageLabel = "ROM";
  row.makeDevice = makeDevice<TLumeda>;
  return row;
}

// The keys of the controllers with loops (Люмеда-А and Люмеда-ПТ).
std::vector<ConfigKey> controllerKeys() { return KeyList().range(0x0054, 0x088D).range(0x0942, 0x0989).take(); }

}  // namespace

// The letters after the hyphens of the captions are Cyrillic.
std::vector<ModelInfo> models() {
  return {
      lumedaModel({.id = ModelId::LumedaA,
                   .className = "TLumedaA",
                   .builderClassName = "TInsLumedaADevices",
                   .key = "LumedaA",
                   .caption = "Люмеда-А",
                   .eepImage = "LUMEDAAEEP",
                   .romImage = "LUMEDAAROM",
                   .format = keyFormat(controllerKeys(), 255),
                   .parameterMap = lumedaAMap}),
      lumedaModel({.id = ModelId::LumedaN,
                   .className = "TLumedaN",
                   .builderClassName = "TInsLumedaNDevices",
                   .key = "LumedaN",
                   .caption = "Люмеда-Н",
                   .eepImage = "LUMEDANEEP",
                   .romImage = "LUMEDANROM",
                   .format = keyFormat(KeyList().range(0x3F8A, 0x3FA5).take(), 255),
                   .parameterMap = lumedaNMap}),
      lumedaModel({.id = ModelId::LumedaPT,
                   .className = "TLumedaPT",
                   .builderClassName = "TInsLumedaPTDevices",
                   .key = "LumedaPT",
                   .caption = "Люмеда-ПТ",
                   .eepImage = "LUMEDAPTEEP",
                   .romImage = "LUMEDAPTROM",
                   .format = keyFormat(controllerKeys(), 255),
                   .parameterMap = lumedaPTMap}),
  };
}

}  // namespace quellor::lumeda
