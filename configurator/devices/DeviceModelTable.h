#pragma once
// The 23 device models in catalogue order, and the six families they belong
// to, as data: what differs from model to model lives here, not in if-chains.
#include "MemoryImage.h"

#include <QString>

#include <array>
#include <cstddef>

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

struct ModelInfo {
  ModelId id;
  const char* className;  // written as the file's "Type"; part of the file format
  const char* key;
  const char* caption;
  int picture;
  Family family;
  const char* eepImage;      // nullptr: the model has no EEP factory image
  const char* romImage;
  const char* romImageLabel;  // how the ROM failure message names the image
};

const FamilyInfo& familyInfo(Family family);
const std::array<ModelInfo, kModelCount>& modelTable();
const ModelInfo& modelInfo(ModelId id);

}  // namespace quellor
