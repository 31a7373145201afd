#include "RefreshRules.h"

#include "InspectorTestSupport.h"
#include "OrvinoRefresh.h"
#include "TarselRefresh.h"

#include <utility>

namespace quellor {
namespace {

using namespace std::chrono_literals;
using test::InspectorWorld;

TEST(DependentRowRefresh, ArmingAgainKeepsTheDueTimeAndTakesTheNewTag) {
  DependentRowRefresh refresh;
  const DependentRowRefresh::TimePoint t0{};
  EXPECT_FALSE(refresh.armed());
  EXPECT_EQ(refresh.take(), 0);
  EXPECT_TRUE(refresh.arm(2, t0));
  EXPECT_FALSE(refresh.arm(1, t0 + 60ms));
  EXPECT_EQ(refresh.tag(), 1);
  EXPECT_EQ(refresh.dueAt(), t0 + 100ms);
  EXPECT_EQ(refresh.remaining(t0 + 60ms), 40ms);
  EXPECT_FALSE(refresh.isDue(t0 + 99ms));
  EXPECT_TRUE(refresh.isDue(t0 + 100ms));
  EXPECT_EQ(refresh.take(), 1);
  EXPECT_FALSE(refresh.armed());
  EXPECT_FALSE(refresh.isDue(t0 + 1s));
}

bool disabled(InspectorWorld& w, const QString& name) { return w.row(name).disabledLook(); }

TEST(TarselRefresh, ANewConfigurationGetsTheDisabledLookOfItsFireLoopsOneIntervalLater) {
  InspectorWorld world;
  auto device = world.device(ModelId::Tarsel);
  world.load(ModelId::Tarsel, *device);
  for (int n = 1; n <= 8; ++n) {
    const QString loop = QString::number(n);
    EXPECT_FALSE(disabled(world, QStringLiteral("Zadpost") + loop)) << n;  // not yet
  }
  world.clock.advance(99);
  EXPECT_FALSE(world.host.runRefreshIfDue(world.clock.now));
  world.clock.advance(1);
  EXPECT_TRUE(world.host.runRefreshIfDue(world.clock.now));
  EXPECT_EQ(world.window.commits, 1);
  for (int n = 1; n <= 8; ++n) {
    const QString loop = QString::number(n);
    EXPECT_EQ(world.text(QStringLiteral("Naz_sl") + loop), QStringLiteral("Пожарный"));
    EXPECT_FALSE(disabled(world, QStringLiteral("Typ_iz") + loop)) << n;
    EXPECT_FALSE(disabled(world, QStringLiteral("Zadvklsl") + loop)) << n;
    EXPECT_TRUE(disabled(world, QStringLiteral("Zadpost") + loop)) << n;
    EXPECT_TRUE(disabled(world, QStringLiteral("Zadvxod") + loop)) << n;
  }
  EXPECT_FALSE(world.host.refresh().armed());
}

TEST(TarselRefresh, TwoTriggeringEditsWithinOneIntervalGiveOneRefreshOneIntervalAfterTheFirst) {
  InspectorWorld world;
  auto device = world.device(ModelId::Tarsel);
  world.load(ModelId::Tarsel, *device);
  world.settle();
  const int runs = world.host.refreshRuns();
  const std::size_t armings = world.window.armedDelays.size();

  EXPECT_TRUE(world.host.edit(QStringLiteral("Naz_sl3"), QStringLiteral("Охранный")).accepted());
  world.clock.advance(60);
  EXPECT_TRUE(world.host.edit(QStringLiteral("Naz_sl4"), QStringLiteral("Охранный")).accepted());
  EXPECT_EQ(world.window.armedDelays.size(), armings + 1);  // the timer is started once
  world.clock.advance(39);
  EXPECT_FALSE(world.host.runRefreshIfDue(world.clock.now));
  EXPECT_FALSE(disabled(world, QStringLiteral("Typ_iz3")));  // consequences wait for the refresh
  world.clock.advance(1);
  EXPECT_TRUE(world.host.runRefreshIfDue(world.clock.now));
  for (const char* loop : {"3", "4"}) {
    EXPECT_TRUE(disabled(world, QStringLiteral("Typ_iz") + QLatin1String(loop)));
    EXPECT_TRUE(disabled(world, QStringLiteral("Zadvklsl") + QLatin1String(loop)));
    EXPECT_FALSE(disabled(world, QStringLiteral("Zadpost") + QLatin1String(loop)));
    EXPECT_FALSE(disabled(world, QStringLiteral("Zadvxod") + QLatin1String(loop)));
  }
  world.clock.advance(100);
  EXPECT_FALSE(world.host.runRefreshIfDue(world.clock.now));
  EXPECT_EQ(world.host.refreshRuns(), runs + 1);
}

TEST(TarselRefresh, AnEditCommittedByTheRefreshArmsTheNextRefreshInsteadOfBeingLost) {
  InspectorWorld world;
  auto device = world.device(ModelId::Tarsel);
  world.load(ModelId::Tarsel, *device);
  // The window's open editor holds a new loop purpose; the refresh commits it.
  bool pending = true;
  world.window.onCommit = [&] {
    if (!std::exchange(pending, false)) return;
    EXPECT_TRUE(world.host.edit(QStringLiteral("Naz_sl1"), QStringLiteral("Охранный")).accepted());
  };
  world.settle();
  EXPECT_TRUE(world.host.refresh().armed());
  EXPECT_EQ(world.host.refresh().tag(), tarsel::kPanelRefreshTag);
  world.settle();
  EXPECT_EQ(world.host.refreshRuns(), 2);
  EXPECT_TRUE(disabled(world, QStringLiteral("Typ_iz1")));
  EXPECT_FALSE(disabled(world, QStringLiteral("Zadpost1")));
}

TEST(TarselRefresh, AConfigurationClosedWithinTheIntervalLeavesNoRefreshBehindForTheNextOne) {
  InspectorWorld world;
  auto device = world.device(ModelId::Tarsel);
  world.load(ModelId::Tarsel, *device);
  world.settle();
  EXPECT_TRUE(world.host.edit(QStringLiteral("Naz_sl3"), QStringLiteral("Охранный")).accepted());
  ASSERT_TRUE(world.host.refresh().armed());
  world.clock.advance(40);
  world.host.closeInspector();  // the window stops its timer here
  EXPECT_FALSE(world.host.refresh().armed());

  // The next load and its edits start the window's timer again, and only
  // what the timer runs refreshes their rows.
  const int runs = world.host.refreshRuns();
  std::size_t armings = world.window.armedDelays.size();
  auto again = world.device(ModelId::Tarsel);
  world.load(ModelId::Tarsel, *again);
  ASSERT_EQ(world.window.armedDelays.size(), armings + 1);
  EXPECT_EQ(world.window.armedDelays.back(), DependentRowRefresh::kInterval);
  world.host.runRefresh();  // the timer fires
  EXPECT_EQ(world.host.refreshRuns(), runs + 1);
  EXPECT_TRUE(disabled(world, QStringLiteral("Zadpost3")));

  armings = world.window.armedDelays.size();
  EXPECT_TRUE(world.host.edit(QStringLiteral("Naz_sl3"), QStringLiteral("Охранный")).accepted());
  ASSERT_EQ(world.window.armedDelays.size(), armings + 1);
  world.host.runRefresh();
  EXPECT_EQ(world.host.refreshRuns(), runs + 2);
  EXPECT_TRUE(disabled(world, QStringLiteral("Typ_iz3")));
  EXPECT_FALSE(disabled(world, QStringLiteral("Zadpost3")));
}

// A tree with the rows the Orvino rule set looks at, some of them missing.
struct OrvinoRows : ParameterTree {
  explicit OrvinoRows(const QStringList& names) {
    for (const QString& name : names) {
      RowFields s;
      s.kind = RowKind::Pick;
      s.name = name;
      add(nullptr, s);
    }
  }
  void show(const char* row, const char* text) { find(QString::fromLatin1(row))->setText(QString::fromUtf8(text)); }
  bool off(const char* row) { return find(QString::fromLatin1(row))->disabledLook(); }
};

TEST(OrvinoRefresh, LoopTypesDecideWhichLoopRowsAreDisabled) {
  struct Case {
    const char* type;
    // Zadvh_sl1, Zadpos_sl1, Replay_sl1, TimeReadyFire_sl1, TimeResetFire, Tamper_sensor1 disabled?
    bool expected[6];
  };
  const Case cases[] = {
      {"Охранный", {false, false, true, true, true, false}},
      {"Пожарный активный", {true, true, false, false, false, true}},
      {"Охранно-пожарный активный", {false, false, false, false, false, true}},
      {"Охранно-пожарный пассивный", {false, false, true, true, true, true}},
      {"Комбинированный пожарный", {true, true, false, false, false, true}},
      {"Тревожный (аварийный)", {false, true, true, true, true, true}},
      {"Тревожно-пожарный пассивный", {false, true, true, true, true, true}},
      {"Тревожно-пожарный активный", {false, true, false, false, false, true}},
  };
  const char* rows[6] = {"Zadvh_sl1",         "Zadpos_sl1",    "Replay_sl1",
                         "TimeReadyFire_sl1", "TimeResetFire", "Tamper_sensor1"};
  for (const Case& c : cases) {
    // Loop 2 has no rows here: its steps are skipped.
    OrvinoRows tree(
        {"Type_sl1", "Zadvh_sl1", "Zadpos_sl1", "Replay_sl1", "TimeReadyFire_sl1", "TimeResetFire", "Tamper_sensor1"});
    tree.show("Type_sl1", c.type);
    int commits = 0;
    applyRefreshRules(orvino::refreshRules(), &tree, [&commits] { ++commits; });
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tree.off(rows[i]), c.expected[i]) << c.type << " " << rows[i];
    EXPECT_EQ(commits, 4);
  }
}

TEST(OrvinoRefresh, TimeResetFireIsEditableWhenEitherLoopClearsIt) {
  OrvinoRows tree({"Type_sl1", "Type_sl2", "TimeResetFire"});
  const RefreshRuleSet& rules = orvino::refreshRules();
  tree.show("Type_sl1", "Охранный");
  tree.show("Type_sl2", "Тревожный (аварийный)");
  applyRefreshRules(rules, &tree, {});
  EXPECT_TRUE(tree.off("TimeResetFire"));
  tree.show("Type_sl2", "Пожарный активный");
  applyRefreshRules(rules, &tree, {});
  EXPECT_FALSE(tree.off("TimeResetFire"));
  tree.show("Type_sl1", "Комбинированный пожарный");
  tree.show("Type_sl2", "Охранный");
  applyRefreshRules(rules, &tree, {});
  EXPECT_FALSE(tree.off("TimeResetFire"));
}

TEST(OrvinoRefresh, OutputPurposesSwitchTheirRowGroups) {
  OrvinoRows tree({"Naznout1", "Sirenasound", "Sirenacount", "OpenLockFire", "Nachsost1", "Acttamper1", "Naznout2",
                   "Upravout2", "Dlitzam", "Nachsost2", "Acttamper2"});
  const RefreshRuleSet& rules = orvino::refreshRules();

  tree.show("Naznout1", "Внешняя сирена");
  tree.show("Naznout2", "Электромагнитный замок или задвижка");
  applyRefreshRules(rules, &tree, {});
  for (const char* row : {"Sirenasound", "Sirenacount", "OpenLockFire", "Upravout2", "Dlitzam"})
    EXPECT_FALSE(tree.off(row)) << row;
  for (const char* row : {"Nachsost1", "Acttamper1", "Nachsost2", "Acttamper2"}) EXPECT_TRUE(tree.off(row)) << row;

  tree.show("Naznout1", "Выход");
  tree.show("Naznout2", "Выход");
  applyRefreshRules(rules, &tree, {});
  for (const char* row : {"Sirenasound", "Sirenacount", "OpenLockFire", "Upravout2", "Dlitzam"})
    EXPECT_TRUE(tree.off(row)) << row;
  for (const char* row : {"Nachsost1", "Acttamper1", "Nachsost2", "Acttamper2"}) EXPECT_FALSE(tree.off(row)) << row;

  // With output 1 the siren again, "OpenLockFire" follows output 2 only.
  tree.show("Naznout1", "Внешняя сирена");
  applyRefreshRules(rules, &tree, {});
  EXPECT_TRUE(tree.off("OpenLockFire"));
}

TEST(Refresh, WithoutAnInspectorOnlyTheCommitsRun) {
  int commits = 0;
  applyRefreshRules(tarsel::panelRefreshRules(), nullptr, [&commits] { ++commits; });
  EXPECT_EQ(commits, 1);
}

// A builder runs the rule set of its own map's tag and none for any other
// tag: the Tarsel and Orvino panels each have theirs; the variants that
// leave out the rows it looks at, and models whose rows depend on no other,
// have none.
TEST(Refresh, ABuilderFindsTheRuleSetOfItsOwnTagOnly) {
  struct Case {
    ModelId model;
    int tag;                      // the tag the map arms; 0: none
    const RefreshRuleSet* rules;  // what that tag runs
  };
  const Case cases[] = {
      {ModelId::Tarsel, tarsel::kPanelRefreshTag, &tarsel::panelRefreshRules()},
      {ModelId::Orvino, orvino::kRefreshTag, &orvino::refreshRules()},
      {ModelId::Orvino34, 0, nullptr},
      {ModelId::TarselPT, 0, nullptr},
      {ModelId::Tarsel8A, 0, nullptr},
      {ModelId::KRM, 0, nullptr},
  };
  InspectorWorld world;
  for (const Case& c : cases) {
    const TInsDevices& builder = world.builder(c.model);
    for (const int tag : {0, orvino::kRefreshTag, tarsel::kPanelRefreshTag, 3})
      EXPECT_EQ(builder.refreshRules(tag), c.tag != 0 && tag == c.tag ? c.rules : nullptr)
          << builder.ClassName() << " " << tag;
  }
}

}  // namespace
}  // namespace quellor
