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

}  // namespace quellor
