#include "Devices.h"
#include "LoadSkeleton.h"
#include "ProfileFile.h"

#include "InspectorTestSupport.h"

#include <stdexcept>

namespace quellor {
namespace {

using test::InspectorWorld;

TEST(LoadSkeleton, ReportsProgressWithTheWindowDisabledAndShowsTheFoldedInspector) {
  InspectorWorld world;
  auto device = world.device(ModelId::Tarsel);
  world.load(ModelId::Tarsel, *device);

  const test::RecordingWindow& w = world.window;
  EXPECT_EQ(w.sink.processTexts, (QStringList{QStringLiteral("Загрузка параметров"), QStringLiteral("   ")}));
  EXPECT_EQ(w.enabledStates, (std::vector<bool>{false, true}));
  EXPECT_EQ(w.progressTextStates, (std::vector<bool>{true, false}));
  ASSERT_GE(w.sink.positions.size(), 4u);
  EXPECT_EQ(w.sink.positions.front(), 0);
  // The bar only moves forward while the rows are built, then shows 100 and rests at 0.
  EXPECT_TRUE(std::is_sorted(w.sink.positions.begin(), w.sink.positions.end() - 1));
  EXPECT_EQ(w.sink.positions.end()[-2], 100);
  EXPECT_EQ(w.sink.positions.back(), 0);
  EXPECT_GT(w.sink.positions.size(), 20u);  // one step per group of rows

  ParameterTree* tree = world.host.inspector();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(w.shown, 1);
  EXPECT_TRUE(tree->shown());
  EXPECT_FALSE(tree->updating());
  for (const ParameterRow* row : tree->displayOrder()) {
    if (row->isCategory()) {
      EXPECT_FALSE(row->expanded()) << row->name();
    }
  }
  EXPECT_EQ(world.host.builder(), &world.builder(ModelId::Tarsel));
  EXPECT_EQ(world.host.device(), device.get());
  // The Tarsel builder arms the refresh of tag 2 as its last step.
  EXPECT_TRUE(world.host.refresh().armed());
  EXPECT_EQ(world.host.refresh().tag(), 2);
  EXPECT_EQ(w.armedDelays, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(100)}));
}

TEST(LoadSkeleton, AFactoryImageThatCannotBeLoadedEndsBeforeAnyInspectorExists) {
  InspectorWorld world;
  InMemoryImageStore empty;
  DeviceContext context{&world.prompt, &empty, nullptr};
  for (ModelId id : {ModelId::Tarsel, ModelId::VX500P001, ModelId::Kestra}) {
    auto device = createDevice(id, context);
    EXPECT_EQ(world.builder(id).LoadParameters(world.host, *device), -10);
    EXPECT_EQ(world.host.inspector(), nullptr);
  }
  EXPECT_TRUE(world.window.enabledStates.empty());
  EXPECT_TRUE(world.window.sink.processTexts.isEmpty());
  EXPECT_FALSE(world.host.refresh().armed());
  EXPECT_FALSE(world.prompt.shown().empty());  // the device said why
}

TEST(LoadSkeleton, AnOpenedConfigurationShowsTheFactoryImageWithTheFilesBytesLaidOverIt) {
  InspectorWorld world;
  const QString file = world.path(QStringLiteral("panel.tlc"));
  ProfileFile profile;
  profile.writeString(QStringLiteral("DEVICES"), QStringLiteral("Type"), QStringLiteral("TTarsel"));
  profile.writeString(QStringLiteral("MEMORY"), QStringLiteral("$2F26"), QStringLiteral("251"));  // loop 3 security
  profile.writeString(QStringLiteral("MEMORY"), QStringLiteral("$2F20"), QStringLiteral("7"));
  ASSERT_TRUE(profile.save(file));

  auto device = world.device(ModelId::Tarsel, file);
  world.load(ModelId::Tarsel, *device);
  EXPECT_EQ(world.text(QStringLiteral("Ipaddr")), QStringLiteral("7"));
  EXPECT_EQ(world.text(QStringLiteral("Naz_sl3")), QStringLiteral("Охранный"));
  EXPECT_EQ(world.text(QStringLiteral("Naz_sl4")), QStringLiteral("Пожарный"));
  // Keys the file lacks read as 0 in a Tarsel file.
  EXPECT_EQ(world.text(QStringLiteral("Dlitsiren")), QStringLiteral("Непрерывно"));

  // The same model as a new configuration: the factory image alone.
  auto fresh = world.device(ModelId::Tarsel);
  world.load(ModelId::Tarsel, *fresh);
  EXPECT_EQ(world.text(QStringLiteral("Ipaddr")), QStringLiteral("1"));
  EXPECT_EQ(world.text(QStringLiteral("Naz_sl3")), QStringLiteral("Пожарный"));
}

TEST(LoadSkeleton, ClosingAndOpeningAnotherGivesANewInspectorWithNothingOfTheOldRows) {
  InspectorWorld world;
  auto tarsel = world.device(ModelId::Tarsel);
  world.load(ModelId::Tarsel, *tarsel);
  EXPECT_EQ(world.host.edit(QStringLiteral("Ipaddr"), QStringLiteral("5")).status, EditStatus::Accepted);
  world.host.closeInspector();
  EXPECT_EQ(world.window.closing, 1);
  EXPECT_EQ(world.host.inspector(), nullptr);
  EXPECT_EQ(world.host.edit(QStringLiteral("Ipaddr"), QStringLiteral("6")).status, EditStatus::NoInspector);

  auto kestra = world.device(ModelId::Kestra);
  world.load(ModelId::Kestra, *kestra);
  ASSERT_NE(world.host.inspector(), nullptr);
  EXPECT_EQ(world.host.inspector()->rowCount(), 1);
  EXPECT_EQ(world.host.inspector()->find(u"Ipaddr"), nullptr);
  // The refresh armed for the Tarsel inspector ended with it.
  EXPECT_FALSE(world.host.refresh().armed());
  world.settle();
  EXPECT_EQ(world.host.refreshRuns(), 0);
  EXPECT_EQ(world.host.inspector()->rowCount(), 1);
}

// A builder whose rows cannot be built leaves no half-built inspector and a
// usable window behind.
TEST(LoadSkeleton, AFailureWhileBuildingRowsLeavesNoInspectorAndTheWindowEnabled) {
  struct Failing final : TInsDevices {
    const char* ClassName() const override { return "Failing"; }
    std::int32_t LoadParameters(InspectorHost& window, TDevices& device) override {
      LoadSteps steps;
      steps.buildRows = [](RowBuilder& b) {
        b.category(nullptr, QStringLiteral("A"), QStringLiteral("A"));
        throw std::runtime_error("no rows");
      };
      return loadWithSkeleton(*this, window, device, steps);
    }
    SetResult SetParameter(const QString&, const QString&, TDevices&, InspectorHost&) override { return {}; }
  } failing;
  InspectorWorld world;
  auto device = world.device(ModelId::Kestra);
  EXPECT_THROW((void)failing.LoadParameters(world.host, *device), std::runtime_error);
  EXPECT_EQ(world.host.inspector(), nullptr);
  EXPECT_EQ(world.window.enabledStates, (std::vector<bool>{false, true}));
  EXPECT_EQ(world.window.progressTextStates, (std::vector<bool>{true, false}));
  EXPECT_EQ(world.window.shown, 0);
}

}  // namespace
}  // namespace quellor
