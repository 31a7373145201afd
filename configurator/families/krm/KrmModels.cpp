/*
 * Describes the KRM keypad's catalogue row: its class names, images, picture, the factory for its
 * device object and its parameter map. Its configuration format uses keys that are EEPROM
 * addresses.
 */
#include "KrmModels.h"

#include "Devices.h"
#include "KrmMap.h"

namespace quellor::krm {

// The KRM keys address its EEP image; 0xF4, 0xF5 and 0xF8..0xFD are never stored.
std::vector<ModelInfo> models() {
  return {{.id = ModelId::KRM,
           .className = "TKRM",
           .builderClassName = "TInsKRMDevices",
           .key = "KRM",
           .caption = "КРМ",
           .picture = 6,
           .family = Family::KRM,
           .eepImage = "KRMEEP",
           .romImage = "KRMROM",
           .romImageLabel = "ROM",
           .makeDevice = makeDevice<TKRM>,
           .format = [] {
             // The key list fixes which EEPROM bytes a file stores and in what order. The master
             // code comes first, then the access codes (0x00..0x3F), the user rights (0x40..0xF3),
             // and finally 0xF7 before 0xF6.
             ConfigurationFormat f = keyFormat(KeyList()
                                                   .bytes({0x00FE, 0x00FF})
                                                   .range(0x0000, 0x003F)
                                                   .range(0x0040, 0x00F3)
                                                   .bytes({0x00F7, 0x00F6})
                                                   .take(),
                                               255);
             // Keys address the EEP image rather than the ROM image.
             f.part = ImagePart::Eep;
             return f;
           }(),
           .parameterMap = krmMap}};
}

}  // namespace quellor::krm
