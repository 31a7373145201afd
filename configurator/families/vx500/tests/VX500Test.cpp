// The VX500 and Kestra builders.
#include "Devices.h"
#include "ItemLists.h"

#include "InspectorTestSupport.h"

namespace quellor {
namespace {

using test::InspectorWorld;

TEST(VX500P001, ShowsItsThreeRowsUnderTheirCategoriesWithTheFactoryValues) {
  InspectorWorld world;
  auto device = world.device(ModelId::VX500P001);
  world.load(ModelId::VX500P001, *device);
  QStringList lines;
  world.host.inspector()->forEachInDisplayOrder([&lines](const ParameterRow& r, int depth) {
    lines << QString(depth, u' ') + r.name() + QStringLiteral(" | ") + r.caption() + QStringLiteral(" | ") + r.text();
  });
  EXPECT_EQ(lines, (QStringList{
                       "Parsl | Параметры шлейфов | ",
                       " TimeReadyFire_sl | Время готовности пожарных извещателей (сек.) | ",
                       "  TimeReadyFire_sl1 | Шлейф №1 | 15",
                       "  TimeReadyFire_sl2 | Шлейф №2 | 15",
                       " TimeResetFire | Длительность сброса пожарных извещателей (сек.) | 3",
                   }));
  EXPECT_EQ(world.row(QStringLiteral("TimeReadyFire_sl1")).items(), numberItems(1, 60));
  EXPECT_EQ(world.row(QStringLiteral("TimeResetFire")).items(), numberItems(1, 30));
  EXPECT_TRUE(world.row(QStringLiteral("TimeResetFire")).listOnly());
  EXPECT_EQ(world.row(QStringLiteral("TimeResetFire")).dropDownRows(), 5);
  // The progress bar: 10 before each of the four groups, then 100 and rest.
  EXPECT_EQ(world.window.sink.positions, (std::vector<int>{0, 10, 20, 30, 40, 100, 0}));
  EXPECT_FALSE(world.host.refresh().armed());
}

TEST(VX500P001, ABytesOutsideTheItemsIsShownAsItIs) {
  InspectorWorld world;
  auto source = world.device(ModelId::VX500P001);
  ASSERT_EQ(source->LoadFactoryImage(), 0);
  source->Image.rom[0x86] = 0;
  source->FileName = world.path(QStringLiteral("p001.tlc"));
  ASSERT_EQ(source->SaveConfiguration(), 0);
  auto device = world.device(ModelId::VX500P001, source->FileName);
  world.load(ModelId::VX500P001, *device);
  EXPECT_EQ(world.text(QStringLiteral("TimeReadyFire_sl1")), QStringLiteral("0"));
  EXPECT_FALSE(world.row(QStringLiteral("TimeReadyFire_sl1")).items().contains(QStringLiteral("0")));
}

TEST(VX500P001, RulesWriteTheirBytes) {
  InspectorWorld world;
  auto device = world.device(ModelId::VX500P001);
  world.load(ModelId::VX500P001, *device);
  const struct {
    const char* name;
    const char* value;
    std::uint16_t address;
  } cases[] = {{"TimeReadyFire_sl1", "42", 0x86}, {"TimeReadyFire_sl2", "60", 0x88}, {"TimeResetFire", "30", 0x8A}};
  for (const auto& c : cases) {
    EXPECT_TRUE(world.host.edit(QString::fromLatin1(c.name), QString::fromLatin1(c.value)).accepted()) << c.name;
    EXPECT_EQ(QString::number(device->Image.rom[c.address]), QString::fromLatin1(c.value)) << c.name;
  }
  const std::vector<std::uint8_t> before = device->Image.rom;
  TInsDevices& builder = world.builder(ModelId::VX500P001);
  EXPECT_TRUE(
      builder.SetParameter(QStringLiteral("TimeReadyFire_sl3"), QStringLiteral("5"), *device, world.host).accepted);
  EXPECT_TRUE(builder.SetParameter(QStringLiteral("Parsl"), QStringLiteral("5"), *device, world.host).accepted);
  EXPECT_FALSE(
      builder.SetParameter(QStringLiteral("TimeResetFire"), QStringLiteral("x"), *device, world.host).accepted);
  EXPECT_EQ(device->Image.rom, before);
}

TEST(NoParameters, TheOtherSevenShowOneCategoryAndAcceptEverythingWithoutEffect) {
  for (ModelId id : {ModelId::VX500P002, ModelId::VX500P003, ModelId::VX500U001, ModelId::VX500U002, ModelId::VX500U003,
                     ModelId::VX500U004, ModelId::Kestra}) {
    InspectorWorld world;
    auto device = world.device(id);
    world.load(id, *device);
    const ParameterTree& tree = *world.host.inspector();
    ASSERT_EQ(tree.rowCount(), 1);
    const ParameterRow& row = tree.row(0);
    EXPECT_EQ(row.name(), QStringLiteral("NoParam"));
    EXPECT_EQ(row.caption(), QStringLiteral("Нет редактируемых параметров"));
    EXPECT_TRUE(row.isCategory() && row.readOnly());
    EXPECT_EQ(world.window.sink.positions, (std::vector<int>{0, 10, 100, 0}));
    const MemoryImage before = device->Image;
    EXPECT_TRUE(
        world.builder(id).SetParameter(QStringLiteral("NoParam"), QStringLiteral("1"), *device, world.host).accepted);
    EXPECT_EQ(world.host.edit(QStringLiteral("NoParam"), QStringLiteral("1")).status, EditStatus::NotEditable);
    EXPECT_EQ(device->Image.rom, before.rom);
    EXPECT_EQ(device->Image.eep, before.eep);
  }
}

TEST(NoParameters, ANewKestraConfigurationCanBeSaved) {
  InspectorWorld world;
  auto device = world.device(ModelId::Kestra);
  world.load(ModelId::Kestra, *device);
  device->FileName = world.path(QStringLiteral("kestra.tlc"));
  EXPECT_EQ(device->SaveConfiguration(), 0);
  auto reopened = world.device(ModelId::Kestra, device->FileName);
  world.load(ModelId::Kestra, *reopened);
  EXPECT_EQ(world.text(QStringLiteral("NoParam")), QString());
}

}  // namespace
}  // namespace quellor
