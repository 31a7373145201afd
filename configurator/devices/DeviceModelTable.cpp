#include "DeviceModelTable.h"

namespace quellor {

const FamilyInfo& familyInfo(Family family) {
  static const std::array<FamilyInfo, 6> kFamilies = {{
      {Family::KRM, 4096, 256, ChipKind::AT90LS4433},
      {Family::Tarsel, 0x3000, 0, ChipKind::AT89S53},
      {Family::Orvino, 8192, 512, ChipKind::ATmega8},
      {Family::Lumeda, 0x4000, 512, ChipKind::ATmega161},
      {Family::VX500, 8192, 512, ChipKind::ATmega8},
      {Family::Kestra, 2048, 128, ChipKind::ATtiny26},
  }};
  return kFamilies[static_cast<std::size_t>(family)];
}

const std::array<ModelInfo, kModelCount>& modelTable() {
  using F = Family;
  using M = ModelId;
  // In the captions the "A" of "мод.8A" and the "C" of "мод.8C" are Latin
  // letters, the "Б" of "мод.8Б" and the letters after the Lumeda hyphens are
  // Cyrillic; the caption of Tarsel8A has an unmatched closing parenthesis.
  static const std::array<ModelInfo, kModelCount> kModels = {{
      {M::VX500P001, "TVX500P001", "VX500P001", "VX500P001", 0, F::VX500, "VX500P001EEP", "VX500P001ROM", "ROM"},
      {M::VX500P002, "TVX500P002", "VX500P002", "VX500P002", 0, F::VX500, "VX500P002EEP", "VX500P002ROM", "ROM"},
      {M::VX500P003, "TVX500P003", "VX500P003", "VX500P003", 0, F::VX500, nullptr, "VX500P003ROM", "ROM"},
      {M::VX500U001, "TVX500U001", "VX500U001", "VX500U001", 0, F::VX500, nullptr, "VX500U001", "ROM"},
      {M::VX500U002, "TVX500U002", "VX500U002", "VX500U002", 0, F::VX500, nullptr, "VX500U002", "ROM"},
      {M::VX500U003, "TVX500U003", "VX500U003", "VX500U003", 0, F::VX500, nullptr, "VX500U003", "ROM"},
      {M::VX500U004, "TVX500U004", "VX500U004", "VX500U004", 0, F::VX500, nullptr, "VX500U004", "ROM"},
      {M::KRM, "TKRM", "KRM", "КРМ", 6, F::KRM, "KRMEEP", "KRMROM", "ROM"},
      {M::Tarsel, "TTarsel", "Tarsel", "Тарсель", 4, F::Tarsel, nullptr, "TARSEL", "TARSEL"},
      {M::TarselPT, "TTarselPT", "TarselPT", "Тарсель с МЗАСП мод.7 (для систем пожаротушения)", 4, F::Tarsel,
       nullptr, "TARSELPT", "TARSELPT"},
      {M::Tarsel8A, "TTarsel8A", "Tarsel8A",
       "Тарсель мод.8A для систем дымоудаления \"Орвино на один этаж\")", 5, F::Tarsel, nullptr, "TARSEL8A",
       "TARSEL8A"},
      {M::Tarsel8B, "TTarsel8B", "Tarsel8B", "Тарсель мод.8Б для систем дымоудаления \"Орвино на два этажа\"", 5,
       F::Tarsel, nullptr, "TARSEL8B", "TARSEL8B"},
      {M::Tarsel8C, "TTarsel8C", "Tarsel8C", "Тарсель мод.8C", 5, F::Tarsel, nullptr, "TARSEL8C", "TARSEL8C"},
      {M::Tarsel9, "TTarsel9", "Tarsel9", "Тарсель мод.9", 5, F::Tarsel, nullptr, "TARSEL9", "TARSEL9"},
      {M::TarselIMP, "TTarselIMP", "TarselIMP", "Тарсель для системы \"Равена\"", 4, F::Tarsel, nullptr, "TRS_IMP",
       "TRS_IMP"},
      {M::Orvino, "TOrvino", "ORVINO", "Орвино", 3, F::Orvino, "ORVINOEEP", "ORVINOROM", "ROM"},
      {M::Orvino34, "TOrvino34", "ORVINO34", "Орвино мод.3 и 4 (для систем дымоудаления)", 3, F::Orvino,
       "ORVINO34EEP", "ORVINO34ROM", "ROM"},
      {M::OrvinoTech, "TOrvinoTech", "ORVINOTECH", "Орвино мод.5 (для управления технологическим оборудованием)", 3,
       F::Orvino, "ORVINOTECHEEP", "ORVINOTECHROM", "ROM"},
      {M::LumedaA, "TLumedaA", "LumedaA", "Люмеда-А", 1, F::Lumeda, "LUMEDAAEEP", "LUMEDAAROM", "ROM"},
      {M::LumedaN, "TLumedaN", "LumedaN", "Люмеда-Н", 1, F::Lumeda, "LUMEDANEEP", "LUMEDANROM", "ROM"},
      {M::LumedaPT, "TLumedaPT", "LumedaPT", "Люмеда-ПТ", 1, F::Lumeda, "LUMEDAPTEEP", "LUMEDAPTROM", "ROM"},
      {M::Kestra, "TKestra", "KESTRA", "Кестра", 2, F::Kestra, "KESTRAEEP", "KESTRAROM", "ROM"},
      {M::BUKTarsel, "TBUKTarsel", "BUKTarsel",
       "БУИК \"Тарсель\" комплек 12 (Блок управления и контроля клапанов)", 4, F::Tarsel, nullptr, "TARSEL12",
       "Tarsel12"},
  }};
  return kModels;
}

const ModelInfo& modelInfo(ModelId id) { return modelTable()[static_cast<std::size_t>(id)]; }

}  // namespace quellor
