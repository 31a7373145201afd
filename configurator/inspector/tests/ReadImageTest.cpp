// A memory image read back from a device: empty chips, the model's factory
// firmware with other parameters, other firmware, the models it matches and
// the configuration it becomes.
#include "ReadImage.h"

#include "DeviceTestSupport.h"
#include "Devices.h"
#include "RuleFootprint.h"

#include <gtest/gtest.h>

namespace quellor {
namespace {

struct ReadImageCase {
  const char* name;
  ModelId model;
  ImagePart part;
  std::uint16_t address;
  std::uint8_t flip;
  ReadVerdict verdict;
};

TEST(ReadImage, ParametersMayDifferTheFirmwareMayNot) {
  const ReadImageCase cases[] = {
      {"unchanged", ModelId::Tarsel, ImagePart::Rom, 0, 0, ReadVerdict::FactoryFirmware},
      {"Tarsel parameter byte", ModelId::Tarsel, ImagePart::Rom, 0x2F00, 0xFF, ReadVerdict::FactoryFirmware},
      {"Tarsel code byte", ModelId::Tarsel, ImagePart::Rom, 0x0100, 0x01, ReadVerdict::OtherFirmware},
      {"byte just past the Tarsel keys", ModelId::Tarsel, ImagePart::Rom, 0x2F74, 0x01, ReadVerdict::OtherFirmware},
      {"Orvino key (low byte of its word)", ModelId::Orvino, ImagePart::Rom, 0x30, 0x55, ReadVerdict::FactoryFirmware},
      {"Orvino high byte of a key word", ModelId::Orvino, ImagePart::Rom, 0x31, 0x01, ReadVerdict::OtherFirmware},
      {"Orvino masked key, its bit", ModelId::Orvino, ImagePart::Rom, 0x98, 0x01, ReadVerdict::FactoryFirmware},
      {"Orvino masked key, another bit", ModelId::Orvino, ImagePart::Rom, 0x98, 0x02, ReadVerdict::OtherFirmware},
      {"Orvino Apollo timing", ModelId::Orvino, ImagePart::Rom, 0x36, 0x10, ReadVerdict::FactoryFirmware},
      {"Orvino 3.4 has no Apollo option", ModelId::Orvino34, ImagePart::Rom, 0x33, 0x10, ReadVerdict::OtherFirmware},
      {"KRM keys are in the EEPROM", ModelId::KRM, ImagePart::Eep, 0x10, 0xFF, ReadVerdict::FactoryFirmware},
      {"KRM program", ModelId::KRM, ImagePart::Rom, 0x10, 0x01, ReadVerdict::OtherFirmware},
      {"EEPROM data is not firmware", ModelId::Kestra, ImagePart::Eep, 0x05, 0x01, ReadVerdict::FactoryFirmware},
      {"Kestra has no parameters", ModelId::Kestra, ImagePart::Rom, 0x7FF, 0x01, ReadVerdict::OtherFirmware},
      // Bytes the rules write although the file does not store them.
      {"fire-suppression mirrored fire flags", ModelId::TarselPT, ImagePart::Rom, 0x2F3F, 0x04,
       ReadVerdict::FactoryFirmware},
      {"fire-suppression byte no rule writes", ModelId::TarselPT, ImagePart::Rom, 0x2F3E, 0x01,
       ReadVerdict::OtherFirmware},
      {"Равена forced output state", ModelId::TarselIMP, ImagePart::Rom, 0x2F6E, 0x02, ReadVerdict::FactoryFirmware},
      {"Равена output reaction", ModelId::TarselIMP, ImagePart::Rom, 0x2F6F, 0x08, ReadVerdict::FactoryFirmware},
      {"Равена special mode", ModelId::TarselIMP, ImagePart::Rom, 0x2F70, 0x02, ReadVerdict::FactoryFirmware},
      {"Равена special mode, a bit no output has", ModelId::TarselIMP, ImagePart::Rom, 0x2F70, 0x80,
       ReadVerdict::OtherFirmware},
      {"Равена segment bytes are not edited", ModelId::TarselIMP, ImagePart::Rom, 0x2F71, 0x01,
       ReadVerdict::OtherFirmware},
  };
  test::DeviceWorld world;
  for (const ReadImageCase& c : cases) {
    MemoryImage read = world.loaded(c.model)->Image;
    read.part(c.part).at(c.address) ^= c.flip;
    EXPECT_EQ(judgeReadImage(c.model, read, world.images), c.verdict) << c.name;
  }
}

TEST(ReadImage, AnErasedOrZeroChipIsEmpty) {
  test::DeviceWorld world;
  for (const std::uint8_t fill : {0xFF, 0x00}) {
    MemoryImage read(12288, 0);
    std::fill(read.rom.begin(), read.rom.end(), fill);
    EXPECT_EQ(judgeReadImage(ModelId::Tarsel, read, world.images), ReadVerdict::Empty) << int(fill);
    read.rom[12287] ^= 0x01;
    EXPECT_NE(judgeReadImage(ModelId::Tarsel, read, world.images), ReadVerdict::Empty) << int(fill);
  }
}

TEST(ReadImage, WithoutAFactoryImageNothingIsCompared) {
  test::DeviceWorld world;
  const MemoryImage read = world.loaded(ModelId::LumedaN)->Image;
  world.images.remove(QStringLiteral("LUMEDANROM"));
  EXPECT_EQ(judgeReadImage(ModelId::LumedaN, read, world.images), ReadVerdict::NoFactoryImage);
}

TEST(ReadImage, CandidatesShareTheChipAndMatchingFirmwareComesFirst) {
  test::DeviceWorld world;
  MemoryImage read = world.loaded(ModelId::VX500U003)->Image;
  const std::vector<ModelId> candidates = candidateModels(ChipKind::ATmega8, read, world.images);
  const std::vector<ModelId> expected = {ModelId::VX500U003, ModelId::VX500P001, ModelId::VX500P002,
                                         ModelId::VX500P003, ModelId::VX500U001, ModelId::VX500U002,
                                         ModelId::VX500U004, ModelId::Orvino,    ModelId::Orvino34,
                                         ModelId::OrvinoTech};
  EXPECT_EQ(candidates, expected);
  // An image of no known firmware leaves the catalogue order.
  read.rom[0] ^= 0x01;
  EXPECT_EQ(candidateModels(ChipKind::ATmega8, read, world.images).front(), ModelId::VX500P001);
  // Another chip's models are no candidates, nor are models of other sizes.
  EXPECT_EQ(candidateModels(ChipKind::ATtiny26, world.loaded(ModelId::Kestra)->Image, world.images),
            std::vector<ModelId>{ModelId::Kestra});
  EXPECT_TRUE(candidateModels(ChipKind::ATtiny26, read, world.images).empty());
}

TEST(ReadImage, EachRowWritesTheBitsOfItsMapAndTheBytesItsRuleKeepsInStep) {
  struct Case {
    ModelId model;
    const char* row;
    std::vector<std::pair<int, std::uint8_t>> bits;  // ROM address, mask
  };
  const Case cases[] = {
      {ModelId::TarselPT, "Typ_iz1", {{0x2F27, 0x01}}},
      {ModelId::TarselPT, "rel1_p3", {{0x2F34, 0x04}, {0x2F3F, 0x04}}},  // any letter case
      {ModelId::TarselPT, "OnOffAutom", {{0x2F6E, 0x02}}},
      {ModelId::TarselIMP, "Sp_rely4", {{0x2F31, 0x08}, {0x2F6E, 0x08}, {0x2F6F, 0x08}, {0x2F70, 0x08}}},
      {ModelId::TarselPT, "Naz_sl1", {}},  // no such row in this model
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, std::uint8_t>> found;
    for (const WrittenBits& w : ruleFootprint(c.model).rowBits(QString::fromUtf8(c.row))) {
      EXPECT_EQ(w.part, ImagePart::Rom) << c.row;
      found.emplace_back(w.address, w.mask);
    }
    EXPECT_EQ(found, c.bits) << c.row;
  }
}

TEST(ReadImage, AMatchWithAPlaceholderThatOtherModelsShareNamesNoModel) {
  // The placeholders of the Tarsel panels share their filler: an image with
  // a byte of the panel's parameters changed that the fire-suppression
  // panel's map does not write matches the panel's placeholder, which says
  // nothing about where it comes from.
  const FirmwareImageStore placeholders{QStringList{}, true};
  const std::optional<MemoryImage> pt = factoryImage(ModelId::TarselPT, placeholders);
  ASSERT_TRUE(pt);
  MemoryImage read = *pt;
  read.rom[0x2F00] ^= 0x01;
  EXPECT_EQ(judgeReadImage(ModelId::TarselPT, read, placeholders), ReadVerdict::OtherFirmware);
  EXPECT_FALSE(distinctFirmware(ModelId::Tarsel, placeholders));
  EXPECT_TRUE(matchingModels(ChipKind::AT89S53, read, placeholders).empty());
  // A placeholder unlike the others still names its model.
  const std::optional<MemoryImage> orvino34 = factoryImage(ModelId::Orvino34, placeholders);
  ASSERT_TRUE(orvino34);
  EXPECT_EQ(matchingModels(ChipKind::ATmega8, *orvino34, placeholders), std::vector<ModelId>{ModelId::Orvino34});
}

TEST(ReadImage, TheConfigurationHoldsTheImageAndItsApolloOption) {
  test::DeviceWorld world;
  const std::unique_ptr<TDevices> factory = world.loaded(ModelId::Orvino);
  MemoryImage read = factory->Image;
  read.rom[0x30] = 0x42;
  for (const bool apollo : {false, true}) {
    read.rom[0x34] = static_cast<std::uint8_t>(factory->Image.rom[0x34] ^ (apollo ? 0x20 : 0x00));
    const std::unique_ptr<TDevices> device = world.loaded(ModelId::Orvino);
    device->Modified = false;
    adoptReadImage(*device, read, world.images);
    EXPECT_EQ(device->Image.rom, read.rom);
    EXPECT_TRUE(device->Modified);
    EXPECT_EQ(static_cast<TOrvino&>(*device).DetectorsApollo, apollo ? 1 : 0);
  }
  const std::unique_ptr<TDevices> kestra = world.loaded(ModelId::Kestra);
  EXPECT_THROW(adoptReadImage(*kestra, read, world.images), std::invalid_argument);
}

}  // namespace
}  // namespace quellor
