/*
 * Lists the three Orvino panel models. orvinoModel completes each row with the family, picture,
 * device factory and the object fields an edit may change. The formats name the program words that
 * the configuration file carries. The full panel also reads four more words, stores its Apollo
 * option and runs keepFactoryTiming after its factory image, which keeps that image's detector
 * timing for later.
 */
#include "OrvinoModels.h"

#include "Devices.h"
#include "OrvinoFields.h"
#include "OrvinoMaps.h"

namespace quellor::orvino {
namespace {

// What every Orvino model shares; a row gives the rest.
ModelInfo orvinoModel(ModelInfo row) {
  row.picture = 3;
  row.family = Family::Orvino;
  row.romImageLabel = "ROM";
  row.makeDevice = makeDevice<TOrvino>;
  // Every Orvino row carries the object fields, not only the full panel's row.
  row.fields = modelFields();
  return row;
}

}  // namespace

// Orvino keys are program-word addresses; "$004C*2" carries only some bits
// of ROM byte 0x98.
std::vector<ModelInfo> models() {
  return {
      orvinoModel({.id = ModelId::Orvino,
                   .className = "TOrvino",
                   .builderClassName = "TInsOrvinoDevices",
                   .key = "ORVINO",
                   .caption = "Орвино",
                   .eepImage = "ORVINOEEP",
                   .romImage = "ORVINOROM",
                   .format = [] {
                     // The keys are program-word numbers, so word 0x4C is ROM byte 0x98, 0x4C * 2.
                     // After the list, 0x4C is given again with 0x01 here and with 0x05 in
                     // Orvino34. Missing keys read as 0 with the current-byte reader default here
                     // and in Orvino34, while OrvinoTech reads them as 255.
                     ConfigurationFormat f = keyFormat(
                         KeyList()
                             .words({0x18, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x2F, 0x30, 0x24, 0x25,
                                     0x31, 0x32, 0x26, 0x27, 0x33, 0x34, 0x28, 0x29, 0x2A, 0x2C, 0x2D, 0x2E,
                                     0x37, 0x39, 0x35, 0x38, 0x3A, 0x36, 0x2B, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
                                     0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x4A, 0x4B, 0x4D, 0x4C},
                                    0x4C, 0x01)
                             .take(),
                         0, ReaderDefault::CurrentByte);
                     // These four words are read from a file in addition to the listed ones.
                     f.extraReadKeys = KeyList().words({0x19, 0x1A, 0x1B, 0x1C}).take();
                     // Keeps the DetectorsApollo option along with the configuration.
                     f.storesDetectorsApollo = true;
                     return f;
                   }(),
                   .parameterMap = panelMap,
                   .afterFactoryImage = keepFactoryTiming}),
      orvinoModel({.id = ModelId::Orvino34,
                   .className = "TOrvino34",
                   .builderClassName = "TInsOrvino34Devices",
                   .key = "ORVINO34",
                   .caption = "Орвино мод.3 и 4 (для систем дымоудаления)",
                   .eepImage = "ORVINO34EEP",
                   .romImage = "ORVINO34ROM",
                   .format = keyFormat(KeyList()
                                           .words({0x18, 0x21, 0x22, 0x23, 0x2F, 0x30, 0x24, 0x25, 0x31, 0x32, 0x26,
                                                   0x27, 0x33, 0x34, 0x28, 0x2C, 0x37, 0x38, 0x2B, 0x41, 0x43, 0x44,
                                                   0x45, 0x4C},
                                                  0x4C, 0x05)
                                           .take(),
                                       0, ReaderDefault::CurrentByte),
                   .parameterMap = smokeExtractionMap}),
      orvinoModel({.id = ModelId::OrvinoTech,
                   .className = "TOrvinoTech",
                   .builderClassName = "TInsOrvinoTechDevices",
                   .key = "ORVINOTECH",
                   .caption = "Орвино мод.5 (для управления технологическим оборудованием)",
                   .eepImage = "ORVINOTECHEEP",
                   .romImage = "ORVINOTECHROM",
                   .format = keyFormat(KeyList()
                                           .words({0x18, 0x21, 0x22, 0x23, 0x30, 0x24, 0x25, 0x32, 0x26, 0x27, 0x34,
                                                   0x28, 0x2C, 0x2D, 0x38, 0x3A, 0x2B, 0x41, 0x43, 0x45})
                                           .take(),
                                       255),
                   .parameterMap = processEquipmentMap}),
  };
}

}  // namespace quellor::orvino
