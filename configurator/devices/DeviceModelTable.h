#pragma once
// The 23 device models in catalogue order, and the six families they belong
// to, as data: what differs from model to model is a field of its row, not an
// if-chain. The rows themselves live with their families
// (configurator/families/<family>/<Family>Models.cpp); the catalogue
// (quellor_families, ModelCatalogue.h) gathers them into modelTable().
#include "ConfigurationFormat.h"
#include "MemoryImage.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quellor {

// Catalogue index of every model; the order is part of the program's
// behaviour (the model dialog lists the models in it).
enum class ModelId {
  VX500P001, VX500P002, VX500P003, VX500U001, VX500U002, VX500U003, VX500U004,
  KRM, Tarsel, TarselPT, Tarsel8A, Tarsel8B, Tarsel8C, Tarsel9, TarselIMP,
  Orvino, Orvino34, OrvinoTech, LumedaA, LumedaN, LumedaPT, Kestra, BUKTarsel,
};
inline constexpr int kModelCount = 23;

enum class Family { KRM, Tarsel, Orvino, Lumeda, VX500, Kestra };

struct FamilyInfo {
  Family family;
  std::size_t romSize;
  std::size_t eepSize;  // 0: the chip has no EEPROM
  ChipKind chip;
};

struct DeviceContext;
struct ParameterMap;
class TDevices;

// A field of a model's object beside its memory image that an edit may
// change, read and written as one number (the inspector's edit records keep
// it by name, so undoing an edit restores it with the image).
struct ModelField {
  const char* name = nullptr;
  std::int64_t (*get)(const TDevices&) = nullptr;
  void (*set)(TDevices&, std::int64_t) = nullptr;
};

// One model: everything that differs from model to model. A family writes its
// rows with designated initialisers over a parent row of what its models share.
struct ModelInfo {
  ModelId id{};
  const char* className = nullptr;  // written as the file's "Type"; part of the file format
  const char* builderClassName = nullptr;  // the class name of its parameter builder
  const char* key = nullptr;
  const char* caption = nullptr;
  int picture = 0;
  Family family{};
  const char* eepImage = nullptr;       // nullptr: the model has no EEP factory image
  const char* romImage = nullptr;
  const char* romImageLabel = nullptr;  // how the ROM failure message names the image
  // Makes the model's object (of its family's class) for this row.
  std::unique_ptr<TDevices> (*makeDevice)(const DeviceContext&, const ModelInfo&) = nullptr;
  ConfigurationFormat format{};
  // The model's parameter map; nullptr: the model has no editable parameters.
  const ParameterMap& (*parameterMap)() = nullptr;
  // A step between the factory image and the configuration file when the
  // inspector loads the model; nullptr for none.
  void (*afterFactoryImage)(TDevices&) = nullptr;
  // The fields of the model's object that an edit may change beside the
  // image; none for most models.
  std::span<const ModelField> fields{};
};

const FamilyInfo& familyInfo(Family family);

}  // namespace quellor
