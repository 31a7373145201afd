// The Tarsel panel for fire-suppression systems: the stories of its map. The
// single rules are cases of the rule table (RuleCaseTest); these are the fire
// flags of the monitoring-station output that follow the launch output's, the
// automation flags that share one byte, and files with missing or junk keys.
#include "Devices.h"
#include "ProfileFile.h"
#include "TarselPTMap.h"

#include "InspectorTestSupport.h"

#include <QFile>

#include <map>

namespace quellor {
namespace {

constexpr std::uint16_t kLaunchFire = 0x2F34;
constexpr std::uint16_t kStationFire = 0x2F3F;
constexpr std::uint16_t kAutomation = 0x2F6E;

class FireSuppression : public ::testing::Test {
 protected:
  // A new configuration.
  void open() {
    device = world.device(ModelId::TarselPT);
    world.load(ModelId::TarselPT, *device);
  }
  // A configuration file with these bytes changed from the factory image.
  QString fileWith(const std::map<std::uint16_t, std::uint8_t>& changed) {
    auto source = world.device(ModelId::TarselPT);
    EXPECT_EQ(source->LoadFactoryImage(), 0);
    for (const auto& [address, value] : changed) source->Image.rom.at(address) = value;
    source->FileName = world.path(QStringLiteral("pt.tlc"));
    EXPECT_EQ(source->SaveConfiguration(), 0);
    return source->FileName;
  }
  void openFile(const QString& file) {
    device = world.device(ModelId::TarselPT, file);
    world.load(ModelId::TarselPT, *device);
  }
  // Saves the configuration and opens it again.
  void reopen() {
    const QString file = world.path(QStringLiteral("reopened.tlc"));
    device->FileName = file;
    ASSERT_EQ(device->SaveConfiguration(), 0);
    openFile(file);
  }
  std::uint8_t byte(std::uint16_t address) const { return device->Image.rom.at(address); }
  EditResult edit(const char* name, const char* value) {
    return world.host.edit(QString::fromLatin1(name), QString::fromUtf8(value));
  }
  SetResult set(const char* name, const char* value) {
    return world.builder(ModelId::TarselPT)
        .SetParameter(QString::fromLatin1(name), QString::fromUtf8(value), *device, world.host);
  }
  QString text(const char* name) { return world.text(QString::fromLatin1(name)); }
  QStringList texts(std::initializer_list<const char*> names) {
    QStringList shown;
    for (const char* name : names) shown << text(name);
    return shown;
  }

  test::InspectorWorld world;
  std::unique_ptr<TDevices> device;
};

TEST_F(FireSuppression, ANewConfigurationShowsTheFactoryValuesAndArmsNoRefresh) {
  open();
  EXPECT_STREQ(world.builder(ModelId::TarselPT).ClassName(), "TInsTarselPTDevices");
  EXPECT_EQ(text("Ipaddr"), QStringLiteral("2"));
  EXPECT_EQ(world.host.inspector()->topLevel().front()->name(), QStringLiteral("Ipaddr"));
  EXPECT_EQ(texts({"Typ_iz1", "Typ_iz2", "Typ_iz3"}), QStringList(3, QStringLiteral("Активный")));
  EXPECT_EQ(texts({"Rel1_p1", "Rel1_p2", "Rel1_p3"}), (QStringList{"1", "0", "0"}));
  EXPECT_EQ(texts({"Rel1_ili1_sl1", "Rel1_ili1_sl2", "Rel1_ili1_sl3"}), (QStringList{"0", "1", "1"}));
  EXPECT_EQ(texts({"Zad_rel1", "Zad_rel2", "Dl_rel1", "Dl_rel2"}),
            (QStringList{"30", "Нет задержки", "2", "Без выключения, выключение по сбросу"}));
  EXPECT_EQ(texts({"OnOffAutom", "IncludeLight"}), (QStringList{"1", "1"}));
  // Only three loops and the two outputs' timing.
  for (const char* absent : {"Typ_iz4", "Zadvklsl4", "Rel1_p4", "Rel1_ili1_sl4", "Zad_rel3", "Dl_paus1", "Naz_sl1"})
    EXPECT_EQ(world.host.inspector()->find(QString::fromLatin1(absent)), nullptr) << absent;

  EXPECT_FALSE(world.host.refresh().armed());
  EXPECT_TRUE(world.window.armedDelays.empty());
  EXPECT_TRUE(edit("Typ_iz1", "Пассивный").accepted());
  EXPECT_FALSE(world.host.refresh().armed());
}

// The factory image's 0x2F3F never shows: the load copies 0x2F34 over it.
TEST_F(FireSuppression, OpeningCopiesTheLaunchFireFlagsIntoTheStationOutputsWhateverTheFactoryImageHeld) {
  InMemoryImageStore store;
  FactoryImage factory = *world.images.find(QStringLiteral("TARSELPT"));
  for (std::uint8_t held : {std::uint8_t{0x00}, std::uint8_t{0xAA}}) {
    factory.bytes[kStationFire] = static_cast<char>(held);
    store.put(QStringLiteral("TARSELPT"), factory.bytes);
    world.context.images = &store;
    auto factoryOnly = world.device(ModelId::TarselPT);
    ASSERT_EQ(factoryOnly->LoadFactoryImage(), 0);
    ASSERT_EQ(factoryOnly->Image.rom.at(kStationFire), held);
    const QString file = fileWith({{kLaunchFire, 0x05}});

    openFile(file);
    EXPECT_EQ(texts({"Rel1_p1", "Rel1_p2", "Rel1_p3"}), (QStringList{"1", "0", "1"})) << int{held};
    EXPECT_EQ(byte(kLaunchFire), 0x05);
    EXPECT_EQ(byte(kStationFire), 0x05) << int{held};

    open();
    EXPECT_EQ(byte(kStationFire), 0x11) << int{held};
  }
}

TEST_F(FireSuppression, EveryFireFlagEditWritesTheSameBitIntoBothBytes) {
  open();
  EXPECT_TRUE(edit("Rel1_p2", "1").accepted());
  EXPECT_EQ(byte(kLaunchFire), 0x13);
  EXPECT_EQ(byte(kStationFire), 0x13);
  EXPECT_TRUE(edit("Rel1_p1", "0").accepted());
  EXPECT_EQ(byte(kLaunchFire), 0x12);
  EXPECT_EQ(byte(kStationFire), 0x12);

  // The rule does not read the output number; a loop the panel lacks names no flag.
  EXPECT_TRUE(set("Rel2_p3", "1").accepted);
  EXPECT_EQ(byte(kLaunchFire), 0x16);
  EXPECT_EQ(byte(kStationFire), 0x16);
  const std::vector<std::uint8_t> before = device->Image.rom;
  EXPECT_TRUE(set("Rel1_p5", "0").accepted);
  EXPECT_TRUE(set("Rel1_p0", "1").accepted);
  EXPECT_EQ(device->Image.rom, before);

  // 0x2F3F is not saved, and comes back as the copy.
  reopen();
  EXPECT_FALSE(ProfileFile::read(device->FileName)->value(QStringLiteral("MEMORY"), QStringLiteral("$2F3F")));
  EXPECT_EQ(texts({"Rel1_p1", "Rel1_p2", "Rel1_p3"}), (QStringList{"0", "1", "1"}));
  EXPECT_EQ(byte(kStationFire), 0x16);
}

TEST_F(FireSuppression, TheAutomationFlagsEachKeepTheOtherBitsOfTheirByte) {
  open();
  EXPECT_TRUE(edit("OnOffAutom", "0").accepted());
  EXPECT_EQ(byte(kAutomation), 0x05);
  EXPECT_TRUE(edit("IncludeLight", "0").accepted());
  EXPECT_EQ(byte(kAutomation), 0x04);
  reopen();
  EXPECT_EQ(texts({"OnOffAutom", "IncludeLight"}), (QStringList{"0", "0"}));

  openFile(fileWith({{kAutomation, 0xF0}}));
  EXPECT_EQ(texts({"OnOffAutom", "IncludeLight"}), (QStringList{"0", "0"}));
  EXPECT_TRUE(edit("OnOffAutom", "1").accepted());
  EXPECT_EQ(byte(kAutomation), 0xF2);
  EXPECT_TRUE(edit("IncludeLight", "1").accepted());
  EXPECT_EQ(byte(kAutomation), 0xF3);
  EXPECT_TRUE(edit("OnOffAutom", "0").accepted());
  EXPECT_EQ(byte(kAutomation), 0xF1);
}

// Missing keys read as 0, junk values as 0 too, numbers beyond a byte as their
// low 8 bits; every byte shows as its encoding says and a save writes back
// this model's sixteen keys and nothing else of the panel.
TEST_F(FireSuppression, AFileWithMissingKeysJunkAndBytesOutsideTheListsOpensAndSavesOnlyItsKeys) {
  const QString file = world.path(QStringLiteral("odd.tlc"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[DEVICES]\r\nName=TarselPT\r\nType=TTarselPT\r\n\r\n[MEMORY]\r\n"
            "$2F20=100\r\n$2F28=abc\r\n$2F29=0\r\n$2F2A=200\r\n$2F2B=\r\n$2F34=-1\r\n$2F52=$1FF\r\n"
            "$2F6E=junk\r\n$2F26=7\r\n");
  }
  openFile(file);
  EXPECT_EQ(text("Ipaddr"), QStringLiteral("Автономный"));
  EXPECT_EQ(text("T_viklsl"), QStringLiteral("0"));
  EXPECT_EQ(texts({"Zadvklsl1", "Zadvklsl2", "Zadvklsl3"}), (QStringList{"0", "200", "0"}));
  EXPECT_EQ(texts({"Typ_iz1", "Typ_iz2", "Typ_iz3"}), QStringList(3, QStringLiteral("Пассивный")));
  EXPECT_EQ(texts({"Rel1_p1", "Rel1_p2", "Rel1_p3"}), (QStringList{"1", "1", "1"}));
  EXPECT_EQ(byte(kStationFire), 0xFF);
  EXPECT_EQ(texts({"Zad_rel1", "Zad_rel2", "Dl_rel1"}),
            (QStringList{"255", "Нет задержки", "Без выключения, выключение по сбросу"}));
  EXPECT_EQ(texts({"OnOffAutom", "IncludeLight"}), (QStringList{"0", "0"}));

  // A bad value is still refused, and a good one accepted.
  EXPECT_EQ(edit("T_viklsl", "0").status, EditStatus::Refused);
  EXPECT_TRUE(edit("T_viklsl", "7").accepted());
  ASSERT_EQ(device->SaveConfiguration(), 0);

  const ProfileFile saved = *ProfileFile::read(file);
  QStringList keys;
  for (int a = 0x2E80; a <= 0x2F73; ++a) {
    const QString key = QStringLiteral("$%1").arg(a, 4, 16, QLatin1Char('0')).toUpper();
    if (saved.value(QStringLiteral("MEMORY"), key)) keys << key;
  }
  // The sixteen keys, and the panel's 0x2F26 that was there before, kept as it was.
  EXPECT_EQ(keys, (QStringList{"$2F20", "$2F26", "$2F27", "$2F28", "$2F29", "$2F2A", "$2F2B", "$2F34", "$2F3A",
                               "$2F3B", "$2F3C", "$2F3D", "$2F52", "$2F53", "$2F56", "$2F57", "$2F6E"}));
  EXPECT_EQ(saved.value(QStringLiteral("MEMORY"), QStringLiteral("$2F26")).value_or(QString()), QStringLiteral("7"));
  EXPECT_EQ(saved.value(QStringLiteral("MEMORY"), QStringLiteral("$2F28")).value_or(QString()), QStringLiteral("7"));
  EXPECT_EQ(saved.value(QStringLiteral("MEMORY"), QStringLiteral("$2F52")).value_or(QString()), QStringLiteral("255"));
  EXPECT_EQ(saved.value(QStringLiteral("MEMORY"), QStringLiteral("$2F3A")).value_or(QString()), QStringLiteral("0"));
}

}  // namespace
}  // namespace quellor
