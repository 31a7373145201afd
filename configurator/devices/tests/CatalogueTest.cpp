/*
 * Checks TDeviceCatalogue built over a test DeviceWorld. BuildCatalogue must create the 23 models
 * in ModelId order, each with its class name, key, caption and picture index. Lookups by index and
 * by exact class name must agree with that order. Rebuilding after FreeCatalogue must give new
 * objects in their default state, and each object's dynamic type must match its family. Captions
 * are also read straight from modelInfo so that their exact letters are pinned. Every test builds
 * its own world and catalogue, so no state passes between tests.
 */
#include "DeviceTestSupport.h"
#include "ModelCatalogue.h"

#include <gtest/gtest.h>

namespace quellor {
namespace {

TEST(Catalogue, HoldsTheTwentyThreeModelsInOrderWithKeysCaptionsAndPictures) {
  // One expected catalogue entry; picture is compared with PictureIndex.
  struct Row {
    const char* className;
    const char* key;
    const char* caption;
    int picture;
  };
  // Listed in catalogue order, so position i is also the index that at() and indexOfClassName()
  // must use. Models of one kind share a picture index, e.g. the four Tarsel8/9 rows all use 5.
  const Row expected[] = {
      {"TVX500P001", "VX500P001", "VX500P001", 0},
      {"TVX500P002", "VX500P002", "VX500P002", 0},
      {"TVX500P003", "VX500P003", "VX500P003", 0},
      {"TVX500U001", "VX500U001", "VX500U001", 0},
      {"TVX500U002", "VX500U002", "VX500U002", 0},
      {"TVX500U003", "VX500U003", "VX500U003", 0},
      {"TVX500U004", "VX500U004", "VX500U004", 0},
      {"TKRM", "KRM", "КРМ", 6},
      {"TTarsel", "Tarsel", "Тарсель", 4},
      {"TTarselPT", "TarselPT", "Тарсель с МЗАСП мод.7 (для систем пожаротушения)", 4},
      {"TTarsel8A", "Tarsel8A", "Тарсель мод.8A для систем дымоудаления \"Орвино на один этаж\")", 5},
      {"TTarsel8B", "Tarsel8B", "Тарсель мод.8Б для систем дымоудаления \"Орвино на два этажа\"", 5},
      {"TTarsel8C", "Tarsel8C", "Тарсель мод.8C", 5},
      {"TTarsel9", "Tarsel9", "Тарсель мод.9", 5},
      {"TTarselIMP", "TarselIMP", "Тарсель для системы \"Равена\"", 4},
      {"TOrvino", "ORVINO", "Орвино", 3},
      {"TOrvino34", "ORVINO34", "Орвино мод.3 и 4 (для систем дымоудаления)", 3},
      {"TOrvinoTech", "ORVINOTECH", "Орвино мод.5 (для управления технологическим оборудованием)", 3},
      {"TLumedaA", "LumedaA", "Люмеда-А", 1},
      {"TLumedaN", "LumedaN", "Люмеда-Н", 1},
      {"TLumedaPT", "LumedaPT", "Люмеда-ПТ", 1},
      {"TKestra", "KESTRA", "Кестра", 2},
      {"TBUKTarsel", "BUKTarsel", "БУИК \"Тарсель\" комплек 12 (Блок управления и контроля клапанов)", 4},
  };
  test::DeviceWorld world;
  TDeviceCatalogue catalogue(world.context);
  // ASSERT rather than EXPECT: the loop below reads entries 0..22 and would run past the built
  // objects if the count differed.
  ASSERT_EQ(catalogue.BuildCatalogue(), 23);
  for (int i = 0; i < 23; ++i) {
    const TDevices* d = catalogue.at(i);
    // Class names are Latin only, hence fromLatin1, while key and caption go through fromUtf8
    // because captions hold Cyrillic text.
    EXPECT_EQ(d->ClassName(), QString::fromLatin1(expected[i].className)) << i;
    EXPECT_EQ(d->Key, QString::fromUtf8(expected[i].key)) << i;
    EXPECT_EQ(d->Caption, QString::fromUtf8(expected[i].caption)) << i;
    EXPECT_EQ(d->PictureIndex, expected[i].picture) << i;
    // Round trip from entry i through its class name back to i; a class name used twice would
    // return the earlier index and fail here.
    EXPECT_EQ(catalogue.indexOfClassName(d->ClassName()), i);
  }
  // Indexes out of range on either side give nullptr, so callers can test at() for null.
  EXPECT_EQ(catalogue.at(23), nullptr);
  EXPECT_EQ(catalogue.at(-1), nullptr);
  // Class-name lookup is case sensitive: the lowercase form of TTarsel is not found.
  EXPECT_EQ(catalogue.indexOfClassName(QStringLiteral("ttarsel")), -1);
  EXPECT_EQ(catalogue.indexOfClassName(QStringLiteral("TLumeda")), -1);  // family bases are not listed
}

TEST(Catalogue, CaptionsMixLatinAndCyrillicLettersAsShipped) {
  // Captions come from the static model table, without any catalogue or device object.
  const QString a = QString::fromUtf8(modelInfo(ModelId::Tarsel8A).caption);
  const QString b = QString::fromUtf8(modelInfo(ModelId::Tarsel8B).caption);
  const QString c = QString::fromUtf8(modelInfo(ModelId::Tarsel8C).caption);
  EXPECT_TRUE(a.contains(QStringLiteral("мод.8A")));  // Latin A
  EXPECT_TRUE(c.contains(QStringLiteral("мод.8C")));  // Latin C
  EXPECT_TRUE(b.contains(QStringLiteral("мод.8\u0411")));  // Cyrillic Б
  // The closing characters of the 8A caption are pinned exactly as stored.
  EXPECT_TRUE(a.endsWith(QStringLiteral("этаж\")")));
  EXPECT_EQ(QString::fromUtf8(modelInfo(ModelId::LumedaA).caption), QStringLiteral("Люмеда-\u0410"));
  EXPECT_EQ(QString::fromUtf8(modelInfo(ModelId::LumedaN).caption), QStringLiteral("Люмеда-\u041d"));
}

TEST(Catalogue, RebuildingGivesFreshZeroFilledObjectsWithFamilySizes) {
  // Expected part sizes and chip of one model; an eep of 0 means the object gets an empty EEP
  // part, as for BUKTarsel.
  struct Size {
    ModelId id;
    std::size_t rom, eep;
    ChipKind chip;
  };
  const Size sizes[] = {
      {ModelId::KRM, 4096, 256, ChipKind::AT90LS4433},     {ModelId::BUKTarsel, 12288, 0, ChipKind::AT89S53},
      {ModelId::OrvinoTech, 8192, 512, ChipKind::ATmega8}, {ModelId::LumedaPT, 16384, 512, ChipKind::ATmega161},
      {ModelId::VX500U004, 8192, 512, ChipKind::ATmega8},  {ModelId::Kestra, 2048, 128, ChipKind::ATtiny26},
  };
  test::DeviceWorld world;
  TDeviceCatalogue catalogue(world.context);
  catalogue.BuildCatalogue();
  // ModelId values double as catalogue indexes, which the ordering test above pins.
  TDevices* tarsel = catalogue.at(static_cast<int>(ModelId::Tarsel));
  // Dirty this one object in every way the rebuild must undo: a loaded image, the open state, a
  // cleared Modified flag and a file name.
  tarsel->LoadFactoryImage();
  tarsel->IsOpen = true;
  tarsel->Modified = false;
  tarsel->FileName = QStringLiteral("x.tlc");

  // FreeCatalogue empties the catalogue, so count() is 0 before the rebuild.
  catalogue.FreeCatalogue();
  EXPECT_EQ(catalogue.count(), 0);
  catalogue.BuildCatalogue();
  for (int i = 0; i < catalogue.count(); ++i) {
    const TDevices* d = catalogue.at(i);
    EXPECT_FALSE(d->IsOpen);
    // A fresh object counts as modified and carries the file name default.xxx until a file is set.
    EXPECT_TRUE(d->Modified);
    EXPECT_EQ(d->FileName, QStringLiteral("default.xxx"));
    // Fresh images are all zero; the factory image only comes in through LoadFactoryImage.
    EXPECT_TRUE(std::all_of(d->Image.rom.begin(), d->Image.rom.end(), [](auto b) { return b == 0; })) << i;
    EXPECT_TRUE(std::all_of(d->Image.eep.begin(), d->Image.eep.end(), [](auto b) { return b == 0; })) << i;
  }
  for (const Size& s : sizes) {
    const TDevices* d = catalogue.at(static_cast<int>(s.id));
    EXPECT_EQ(d->Image.rom.size(), s.rom);
    EXPECT_EQ(d->Image.eep.size(), s.eep);
    // Sizes and chip kind are read through family(), so two models with the same family data, such
    // as OrvinoTech and VX500U004, get equal values.
    EXPECT_EQ(d->family().chip, s.chip);
  }
  // Orvino-only fields are reached by dynamic_cast; ASSERT_NE stops the test before a null would
  // be dereferenced.
  const auto* orvino = dynamic_cast<const TOrvino*>(catalogue.at(static_cast<int>(ModelId::Orvino)));
  ASSERT_NE(orvino, nullptr);
  EXPECT_EQ(orvino->DetectorsApollo, 0);
  // FactoryWords starts as four zero bytes.
  EXPECT_EQ(orvino->FactoryWords, (std::array<std::uint8_t, 4>{}));
}

TEST(Catalogue, ModelsBelongToTheirFamilyClasses) {
  test::DeviceWorld world;
  TDeviceCatalogue catalogue(world.context);
  catalogue.BuildCatalogue();
  for (int i = 0; i < catalogue.count(); ++i) {
    TDevices* d = catalogue.at(i);
    // A family value missing from this switch would go unchecked.
    switch (d->info().family) {
      // dynamic_cast to the family class also succeeds for derived classes, so this checks that
      // each model class derives from its family's class.
      case Family::Tarsel: EXPECT_NE(dynamic_cast<TTarsel*>(d), nullptr) << i; break;
      case Family::Orvino: EXPECT_NE(dynamic_cast<TOrvino*>(d), nullptr) << i; break;
      case Family::Lumeda: EXPECT_NE(dynamic_cast<TLumeda*>(d), nullptr) << i; break;
      case Family::VX500: EXPECT_NE(dynamic_cast<TVX500*>(d), nullptr) << i; break;
      case Family::KRM: EXPECT_NE(dynamic_cast<TKRM*>(d), nullptr) << i; break;
      case Family::Kestra: EXPECT_NE(dynamic_cast<TKestra*>(d), nullptr) << i; break;
    }
  }
}

}  // namespace
}  // namespace quellor
