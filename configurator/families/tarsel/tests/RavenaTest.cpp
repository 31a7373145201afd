// The Tarsel panel for the Равена system: the panel's map with its
// differences. The rows and rules it shares with the panel are the panel's
// tests; these are the stories of what differs.
#include "Devices.h"
#include "ItemLists.h"
#include "RefusalTexts.h"
#include "TarselRavenaMap.h"

#include "InspectorTestSupport.h"

#include <map>

namespace quellor {
namespace {

class Ravena : public ::testing::Test {
 protected:
  // A new configuration, or one saved from the factory image with some bytes changed.
  void open(const std::map<std::uint16_t, std::uint8_t>& changed = {}) {
    if (changed.empty()) {
      device = world.device(ModelId::TarselIMP);
    } else {
      auto source = world.device(ModelId::TarselIMP);
      ASSERT_EQ(source->LoadFactoryImage(), 0);
      for (const auto& [address, value] : changed) source->Image.rom.at(address) = value;
      source->FileName = world.path(QStringLiteral("ravena.tlc"));
      ASSERT_EQ(source->SaveConfiguration(), 0);
      device = world.device(ModelId::TarselIMP, source->FileName);
    }
    world.load(ModelId::TarselIMP, *device);
  }
  // Saves the configuration and opens it again.
  void reopen() {
    const QString file = world.path(QStringLiteral("reopened.tlc"));
    device->FileName = file;
    ASSERT_EQ(device->SaveConfiguration(), 0);
    device = world.device(ModelId::TarselIMP, file);
    world.load(ModelId::TarselIMP, *device);
  }
  std::uint8_t byte(std::uint16_t address) const { return device->Image.rom.at(address); }
  EditResult edit(const char* name, const char* value) {
    return world.host.edit(QString::fromLatin1(name), QString::fromUtf8(value));
  }
  SetResult set(const char* name, const char* value) {
    return world.builder(ModelId::TarselIMP)
        .SetParameter(QString::fromLatin1(name), QString::fromUtf8(value), *device, world.host);
  }
  QString text(const char* name) { return world.text(QString::fromLatin1(name)); }
  ParameterRow& row(const char* name) { return world.row(QString::fromLatin1(name)); }

  test::InspectorWorld world;
  std::unique_ptr<TDevices> device;
};

TEST_F(Ravena, ANewConfigurationShowsTheRavenaFactoryValuesInThePanelsTreeWithItsDifferences) {
  open();
  EXPECT_STREQ(world.builder(ModelId::TarselIMP).ClassName(), "TInsTarselIMPDevices");
  // Orvino devices №1 to №4 declared on channel 2, every readiness time 5 s, "Povtor" 6.
  for (int n = 1; n <= 11; ++n)
    EXPECT_EQ(world.text(QStringLiteral("Adr%1").arg(n)), n >= 8 ? QStringLiteral("1") : QStringLiteral("0")) << n;
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(world.text(QStringLiteral("Zadvklsl%1").arg(n)), QStringLiteral("5")) << n;
  EXPECT_EQ(text("Povtor"), QStringLiteral("6"));
  EXPECT_EQ(row("Povtor").items(), numberItems(1, 10));
  EXPECT_EQ(text("Dlitsiren"), QStringLiteral("4"));
  EXPECT_EQ(row("Dlitsiren").items().size(), 256);
  EXPECT_EQ(row("Dlitsiren").items().last(), QStringLiteral("255"));

  // Top-level categories: the panel's, "Sound" captioned "Звук", then "Guarding" with "Povtor" alone.
  QStringList top;
  for (const ParameterRow* r : world.host.inspector()->topLevel()) top << r->name() + QLatin1Char('|') + r->caption();
  EXPECT_EQ(top, (QStringList{"Parameters_an_train|Параметры шлейфов",
                              "Adjusting_the_executive_output|Настройка исполнительных выходов",
                              "Adjusting_the_safe_sections|Настройки охранных разделов",
                              "Architecture|Настройка архитектуры системы", "Sound|Звук", "Guarding|Охрана"}));
  EXPECT_EQ(row("Povtor").parent()->name(), QStringLiteral("Guarding"));
  ASSERT_EQ(row("Povtor").parent()->children().size(), 1u);
  // Architecture holds only the network address and the channel-2 devices.
  QStringList architecture;
  for (const ParameterRow* r : row("Ipaddr").parent()->children()) architecture << r->name();
  EXPECT_EQ(architecture, (QStringList{"Ipaddr", "Additional_modulas"}));
  EXPECT_EQ(world.host.inspector()->find(u"ModeJob"), nullptr);
  EXPECT_EQ(world.host.inspector()->find(u"TypeSegment"), nullptr);

  // Four special modes, one per output, and every repeated-event row editable.
  const ParameterRow* special = row("Sp_rely1").parent();
  EXPECT_EQ(special->name(), QStringLiteral("Special_mode"));
  EXPECT_EQ(special->caption(), QStringLiteral("Специальный режим"));
  ASSERT_EQ(special->children().size(), 4u);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(special->children()[n - 1]->name(), QStringLiteral("Sp_rely%1").arg(n));
    EXPECT_EQ(special->children()[n - 1]->caption(), QStringLiteral("К%1").arg(n));
    EXPECT_TRUE(world.row(QStringLiteral("Neodno%1").arg(n)).editable()) << n;
  }
}

TEST_F(Ravena, NoEditAndNoLoadArmsTheDependentRowRefresh) {
  open();
  EXPECT_FALSE(world.host.refresh().armed());
  EXPECT_TRUE(edit("Naz_sl1", "Охранный").accepted());
  EXPECT_EQ(byte(0x2F26), 0xFE);
  EXPECT_FALSE(world.host.refresh().armed());
  EXPECT_TRUE(world.window.armedDelays.empty());
  world.settle();
  for (const char* name : {"Typ_iz1", "Zadvklsl1", "Zadpost1", "Zadvxod1", "Typ_iz2", "Zadpost2"})
    EXPECT_TRUE(row(name).editable()) << name;
  // The rules of the panel's operating mode and segment role are gone with their rows.
  const std::vector<std::uint8_t> before = device->Image.rom;
  EXPECT_TRUE(set("ModeJob", "Автономный").accepted);
  EXPECT_TRUE(set("TypeSegment", "Ведомый в сегменте").accepted);
  EXPECT_EQ(device->Image.rom, before);
  EXPECT_FALSE(world.host.refresh().armed());
}

TEST_F(Ravena, EveryOutputsSpecialModeForcesAndLocksThatOutputsRows) {
  open();
  ASSERT_TRUE(edit("Snrel2", "Включить").accepted());
  const int commits = world.window.commits;
  EXPECT_TRUE(edit("Sp_rely2", "1").accepted());
  EXPECT_EQ(byte(0x2F70), 0x02);
  EXPECT_EQ(byte(0x2F31), 0x03);  // К1's bit kept, К2 active
  EXPECT_EQ(byte(0x2F6E), 0x02);
  EXPECT_EQ(byte(0x2F6F), 0x00);
  EXPECT_EQ(world.window.commits, commits + 3);
  const std::pair<const char*, const char*> forced[] = {
      {"Nachrel2", "Активен"}, {"Snit_rel2", "1"}, {"Snrel2", "Выключить"}};
  for (const auto& [name, value] : forced) {
    EXPECT_EQ(text(name), QString::fromUtf8(value)) << name;
    EXPECT_TRUE(row(name).readOnly()) << name;
  }
  for (const char* name : {"Nachrel1", "Snit_rel1", "Nachrel3", "Snrel4"}) EXPECT_TRUE(row(name).editable()) << name;

  // К1 lists "Активен" first: forcing it clears bit 0.
  EXPECT_TRUE(edit("Sp_rely1", "1").accepted());
  EXPECT_EQ(byte(0x2F31), 0x02);
  EXPECT_EQ(text("Nachrel1"), QStringLiteral("Активен"));
  EXPECT_TRUE(row("Nachrel1").readOnly());

  EXPECT_TRUE(edit("Sp_rely2", "0").accepted());
  EXPECT_EQ(byte(0x2F70), 0x01);
  for (const auto& [name, value] : forced) EXPECT_TRUE(row(name).editable()) << name;
  EXPECT_TRUE(row("Nachrel1").readOnly());
}

TEST_F(Ravena, TheReactionTimeIsStoredAsChosenAndShownOnlyWithinOneToTen) {
  open();
  EXPECT_TRUE(edit("Povtor", "7").accepted());
  EXPECT_EQ(byte(0x2F23), 7);
  EXPECT_TRUE(edit("Dlitsiren", "20").accepted());
  EXPECT_TRUE(edit("Povtor", "10").accepted());
  EXPECT_EQ(byte(0x2F23), 10);
  const EditResult r = edit("Povtor", "11");
  EXPECT_EQ(r.status, EditStatus::Refused);
  EXPECT_EQ(r.refusal, refusal::outOfRange(1, 10));
  EXPECT_EQ(byte(0x2F23), 10);
  open({{0x2F23, 12}});
  EXPECT_EQ(text("Povtor"), QString());
  open({{0x2F23, 0}});
  EXPECT_EQ(text("Povtor"), QString());
  open({{0x2F23, 1}});
  EXPECT_EQ(text("Povtor"), QStringLiteral("1"));
}

TEST_F(Ravena, ASirenDurationBeyondThePanelsListSurvivesSavingAndOpening) {
  open();
  EXPECT_TRUE(edit("Dlitsiren", "200").accepted());
  EXPECT_EQ(byte(0x2F22), 200);
  reopen();
  EXPECT_EQ(text("Dlitsiren"), QStringLiteral("200"));
  EXPECT_TRUE(edit("Dlitsiren", "Непрерывно").accepted());
  EXPECT_EQ(byte(0x2F22), 0);
}

// 0x2F6E to 0x2F70 are programmed but not kept in the file.
TEST_F(Ravena, DisarmingAndSpecialModeRowsShowTheFactoryValuesAfterReopening) {
  open();
  EXPECT_TRUE(edit("Snit_rel1", "1").accepted());
  EXPECT_TRUE(edit("Snrel3", "Включить").accepted());
  EXPECT_TRUE(edit("Sp_rely4", "1").accepted());
  EXPECT_EQ(byte(0x2F31), 0x09);
  reopen();
  EXPECT_EQ(text("Snit_rel1"), QStringLiteral("0"));
  EXPECT_EQ(text("Snrel3"), QStringLiteral("Выключить"));
  EXPECT_EQ(text("Sp_rely4"), QStringLiteral("0"));
  EXPECT_EQ(text("Nachrel4"), QStringLiteral("Активен"));  // 0x2F31 is kept
  EXPECT_TRUE(row("Nachrel4").editable());
}

// The panel's rules in the panel's order, without the operating mode and the
// segment role; the special mode takes every output.
TEST(RavenaRules, AreThePanelsRulesWithoutTheOperatingModeAndTheSegmentRole) {
  const RuleList& rules = tarsel::ravenaMap().rules;
  ASSERT_EQ(rules.size(), 33);
  const std::pair<const char*, int> cases[] = {
      {"Ipaddr", 1},     {"Nachrel1", 2},   {"Dlitsiren", 5},   {"Naz_sl3", 10},  {"Rel4_sos8", 21},
      {"Zadvklsl2", 27}, {"Razd63_1_8", 28}, {"Povtor", 30},    {"Snrel3", 32},   {"Sp_rely1", 33},
      {"Sp_rely4", 33},  {"ModeJob", 0},     {"TypeSegment", 0}, {"Sp_rely10", 0},
  };
  for (const auto& [name, rule] : cases) EXPECT_EQ(rules.indexOfMatch(QString::fromLatin1(name)) + 1, rule) << name;
}

}  // namespace
}  // namespace quellor
