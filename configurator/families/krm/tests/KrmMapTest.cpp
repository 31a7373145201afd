// The KRM code keypad: the stories of its map. Single rules are cases of the
// rule table (RuleCaseTest); these are the tree and its progress, codes that
// come back as they were typed after saving and opening, the uniqueness of
// the access codes, and files whose bytes no edit could have written.
#include "Devices.h"
#include "KrmMap.h"
#include "RefusalTexts.h"

#include "InspectorTestSupport.h"

#include <map>

namespace quellor {
namespace {

constexpr ModelId kKrm = ModelId::KRM;

class Krm : public ::testing::Test {
 protected:
  void open() {
    device = world.device(kKrm);
    world.load(kKrm, *device);
  }
  // A configuration file with these EEPROM bytes changed from the factory image.
  void openWith(const std::map<std::uint16_t, std::uint8_t>& changed) {
    auto source = world.device(kKrm);
    ASSERT_EQ(source->LoadFactoryImage(), 0);
    for (const auto& [address, value] : changed) source->Image.eep.at(address) = value;
    source->FileName = world.path(QStringLiteral("krm.tlc"));
    ASSERT_EQ(source->SaveConfiguration(), 0);
    device = world.device(kKrm, source->FileName);
    world.load(kKrm, *device);
  }
  // Saves the configuration and opens it again.
  void reopen() {
    device->FileName = world.path(QStringLiteral("reopened.tlc"));
    ASSERT_EQ(device->SaveConfiguration(), 0);
    const QString file = device->FileName;
    device = world.device(kKrm, file);
    world.load(kKrm, *device);
  }
  EditResult edit(const QString& name, const QString& value) { return world.host.edit(name, value); }
  SetResult set(const QString& name, const QString& value) {
    return world.builder(kKrm).SetParameter(name, value, *device, world.host);
  }
  std::uint8_t eep(std::uint16_t address) const { return device->Image.eep.at(address); }

  test::InspectorWorld world;
  std::unique_ptr<TDevices> device;
};

TEST_F(Krm, TheTreeHoldsTheCodesTheUsersAndTheAddressWithTheProgressInItsSteps) {
  open();
  const ParameterTree& tree = *world.host.inspector();
  ASSERT_EQ(tree.rowCount(), 1 + 1 + krm::kPartitions + 1 + krm::kUsers * (1 + krm::kPartitions) + 1);
  QStringList top;
  for (const ParameterRow* row : tree.topLevel()) top << row->name();
  EXPECT_EQ(top, (QStringList{"MasterCode", "Partition", "Users", "Addr"}));
  const ParameterRow& code = world.row(QStringLiteral("AccessCode32"));
  EXPECT_EQ(code.kind(), RowKind::Mask);
  EXPECT_EQ(code.editMask(), QStringLiteral("0000;1;#"));
  EXPECT_EQ(code.parent()->name(), QStringLiteral("Partition"));
  const ParameterRow& bit = world.row(QStringLiteral("Partition45_32"));
  EXPECT_EQ(bit.caption(), QStringLiteral("Раздел32"));
  EXPECT_EQ(bit.parent()->caption(), QStringLiteral("Пользователь45"));
  EXPECT_EQ(bit.parent()->parent()->name(), QStringLiteral("Users"));

  // 10 after the master code and after the category, 1 per code and per
  // user, 1 before the address; then the skeleton's 100 and 0.
  std::vector<int> expected{0, 10, 20};
  for (int i = 1; i <= krm::kPartitions + krm::kUsers + 1; ++i) expected.push_back(20 + i);
  expected.insert(expected.end(), {100, 0});
  EXPECT_EQ(world.window.sink.positions, expected);
  EXPECT_TRUE(world.window.armedDelays.empty());
}

// Codes are shown as stored: the master code as its number, the access codes
// as their four digits, also when fewer were typed.
TEST_F(Krm, CodesShowTheirDigitsAfterSavingAndOpening) {
  open();
  struct Case {
    const char* row;
    const char* typed;
    const char* shown;
    std::uint16_t address;
    std::uint8_t high, low;
  };
  const Case cases[] = {
      {"MasterCode", "9876", "9876", 0xFE, 0x98, 0x76}, {"AccessCode1", "2", "0002", 0x00, 0x00, 0x02},
      {"AccessCode2", " 48 ", "0048", 0x02, 0x00, 0x48}, {"AccessCode32", "9990", "9990", 0x3E, 0x99, 0x90},
      {"AccessCode3", "0", "0000", 0x04, 0x00, 0x00},
  };
  for (const Case& c : cases) ASSERT_TRUE(edit(QString::fromLatin1(c.row), QString::fromLatin1(c.typed)).accepted()) << c.row;
  reopen();
  for (const Case& c : cases) {
    EXPECT_EQ(world.text(QString::fromLatin1(c.row)), QString::fromLatin1(c.shown)) << c.row;
    EXPECT_EQ(eep(c.address), c.high) << c.row;
    EXPECT_EQ(eep(c.address + 1), c.low) << c.row;
  }
  open();
  ASSERT_TRUE(edit(QStringLiteral("MasterCode"), QStringLiteral("0012")).accepted());
  reopen();
  EXPECT_EQ(world.text(QStringLiteral("MasterCode")), QStringLiteral("12"));
}

TEST_F(Krm, AnAccessCodeMayNotRepeatAnotherPartitionsCodeButZeroMay) {
  open();
  ASSERT_TRUE(edit(QStringLiteral("AccessCode5"), QStringLiteral("1234")).accepted());
  const std::vector<std::uint8_t> before = device->Image.eep;
  // The same number in another partition, however it is written.
  for (const char* typed : {"1234", " 1234", "1234 "}) {
    const EditResult r = edit(QStringLiteral("AccessCode6"), QString::fromLatin1(typed));
    EXPECT_EQ(r.status, EditStatus::Refused) << typed;
    EXPECT_EQ(r.refusal, refusal::repeatedCodes()) << typed;
  }
  EXPECT_EQ(device->Image.eep, before);
  // A partition may keep its own code; the master code is no access code.
  EXPECT_TRUE(edit(QStringLiteral("AccessCode5"), QStringLiteral("1234")).accepted());
  EXPECT_TRUE(edit(QStringLiteral("MasterCode"), QStringLiteral("1234")).accepted());
  // An odd code is refused for being odd before it is compared.
  EXPECT_EQ(edit(QStringLiteral("AccessCode6"), QStringLiteral("1235")).refusal, refusal::notEven());
  // Once partition 5 has another code, its old one is free again.
  ASSERT_TRUE(edit(QStringLiteral("AccessCode5"), QStringLiteral("2")).accepted());
  EXPECT_TRUE(edit(QStringLiteral("AccessCode6"), QStringLiteral("1234")).accepted());
  EXPECT_EQ(edit(QStringLiteral("AccessCode7"), QStringLiteral("0002")).refusal, refusal::repeatedCodes());
  // 0 (every partition's factory code) in any number of partitions.
  for (int n = 1; n <= krm::kPartitions; ++n)
    EXPECT_TRUE(edit(QStringLiteral("AccessCode%1").arg(n), QStringLiteral("0")).accepted()) << n;
  for (std::uint16_t a = 0; a < 2 * krm::kPartitions; ++a) EXPECT_EQ(eep(a), 0) << a;
}

// Bytes that no edit writes, from a damaged or foreign file: digits above 9
// show as they are and repeat nothing; an address that names none of the
// four items shows no item.
TEST_F(Krm, DamagedCodesAndAddressesFromAFileShowWhatIsStoredAndBreakNothing) {
  openWith({{0xFE, 0xAB}, {0xFF, 0x12}, {0x00, 0x1F}, {0x01, 0xFE}, {0x02, 0x12}, {0x03, 0x34}, {0xF7, 0x67}});
  EXPECT_EQ(world.text(QStringLiteral("MasterCode")), QStringLiteral("AB12"));
  EXPECT_EQ(world.text(QStringLiteral("AccessCode1")), QStringLiteral("1FFE"));
  EXPECT_EQ(world.text(QStringLiteral("AccessCode2")), QStringLiteral("1234"));
  EXPECT_EQ(world.text(QStringLiteral("Addr")), QString());
  EXPECT_EQ(edit(QStringLiteral("AccessCode3"), QStringLiteral("1234")).refusal, refusal::repeatedCodes());
  EXPECT_TRUE(edit(QStringLiteral("AccessCode3"), QStringLiteral("1236")).accepted());
  // The damaged code can be typed over.
  ASSERT_TRUE(edit(QStringLiteral("AccessCode1"), QStringLiteral("8")).accepted());
  EXPECT_EQ(eep(0x00), 0x00);
  EXPECT_EQ(eep(0x01), 0x08);

  for (std::uint8_t f7 : {0x50, 0x64, 0x6F, 0xFF}) {
    openWith({{0xF7, f7}});
    EXPECT_EQ(world.text(QStringLiteral("Addr")), QString()) << int{f7};
  }
  openWith({{0xF7, 0x63}});
  EXPECT_EQ(world.text(QStringLiteral("Addr")), QStringLiteral("4"));
}

TEST_F(Krm, TheAddressKeepsBitsSixAndSevenOfF6AndClearsBitsThreeToFive) {
  openWith({{0xF6, 0xFB}, {0xF7, 0x00}});
  EXPECT_EQ(world.text(QStringLiteral("Addr")), QString());
  ASSERT_TRUE(edit(QStringLiteral("Addr"), QStringLiteral("3")).accepted());
  EXPECT_EQ(eep(0xF6), 0xC6);
  EXPECT_EQ(eep(0xF7), 0x62);
  reopen();
  EXPECT_EQ(world.text(QStringLiteral("Addr")), QStringLiteral("3"));
}

// Names that a rule's pattern takes but that name no partition or user (the
// inspector has no such rows) write nothing, not even beside their range.
TEST_F(Krm, RuleNamesOutsideTheRangesWriteNothing) {
  open();
  const std::vector<std::uint8_t> before = device->Image.eep;
  for (const char* name : {"AccessCode0", "AccessCode33", "AccessCode99", "Partition0_1", "Partition46_1",
                           "Partition1_0", "Partition1_33", "Partition99_99"}) {
    const SetResult r = set(QString::fromLatin1(name), QStringLiteral("2"));
    EXPECT_TRUE(r.accepted) << name;
    EXPECT_EQ(device->Image.eep, before) << name;
  }
  // The category rows match no rule.
  for (const char* name : {"Partition", "Users", "Users1"})
    EXPECT_TRUE(set(QString::fromLatin1(name), QStringLiteral("1")).accepted) << name;
  EXPECT_EQ(device->Image.eep, before);
}

// Every check row of every user keeps its state in any combination.
TEST_F(Krm, EveryUsersPartitionsSurviveSavingAndOpening) {
  open();
  for (int user = 1; user <= krm::kUsers; ++user)
    for (int k = 1; k <= krm::kPartitions; ++k)
      ASSERT_TRUE(edit(QStringLiteral("Partition%1_%2").arg(user).arg(k), (user + k) % 3 == 0 ? "1" : "0").accepted());
  reopen();
  for (int user = 1; user <= krm::kUsers; ++user)
    for (int k = 1; k <= krm::kPartitions; ++k)
      EXPECT_EQ(world.text(QStringLiteral("Partition%1_%2").arg(user).arg(k)),
                (user + k) % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0"))
          << user << '_' << k;
}

}  // namespace
}  // namespace quellor
