// The Tarsel panel's edge cases, checked against the bytes of the memory image.
#include "Devices.h"
#include "RefusalTexts.h"

#include "InspectorTestSupport.h"

#include <map>

namespace quellor {
namespace {

// The plain wrong-form refusal, kept once so that cases further down can build longer refusals by
// appending a list of allowed items to it.
const QString kWrongForm = refusal::wrongForm();

// Fixture for the plain Tarsel panel. Each test opens a configuration, edits rows through the host
// as the window would, and reads the memory image back one byte at a time.
class TarselEdges : public ::testing::Test {
 protected:
  // A new configuration, or one saved from the factory image with some bytes changed.
  void open(const std::map<std::uint16_t, std::uint8_t>& changed = {}) {
    // An empty map takes the new-configuration path. Any change goes through a saved file, so the
    // loader, not the edit path, puts the changed bytes in place.
    if (changed.empty()) {
      device = world.device(ModelId::Tarsel);
    } else {
      auto source = world.device(ModelId::Tarsel);
      // The factory image is loaded first, so only the listed addresses differ from it. at()
      // throws on an address outside the image instead of writing past its end.
      ASSERT_EQ(source->LoadFactoryImage(), 0);
      for (const auto& [address, value] : changed) source->Image.rom.at(address) = value;
      source->FileName = world.path(QStringLiteral("edge.tlc"));
      // Saving under a file name and opening that file is what makes the load below read the
      // changed bytes. A nonzero return stops the test here.
      ASSERT_EQ(source->SaveConfiguration(), 0);
      device = world.device(ModelId::Tarsel, source->FileName);
    }
    world.load(ModelId::Tarsel, *device);
    // Settling runs the pending dependent-row refresh. Every test therefore starts with the
    // disabled looks and locks already worked out from the loaded bytes.
    world.settle();
  }
  // Reads the ROM part of the image. at() fails loudly for an address beyond its size.
  std::uint8_t byte(std::uint16_t address) const { return device->Image.rom.at(address); }
  // Goes through the host, so the row's item list, editability and refusal texts all apply, unlike
  // set.
  EditResult edit(const char* name, const char* value) {
    return world.host.edit(QString::fromLatin1(name), QString::fromUtf8(value));
  }
  // Calls the builder's rule directly and bypasses the row. There is no item check and no
  // editability check, so tests can reach the rule's own parsing and the rules of hidden rows.
  SetResult set(const char* name, const char* value) {
    return world.builder(ModelId::Tarsel)
        .SetParameter(QString::fromLatin1(name), QString::fromUtf8(value), *device, world.host);
  }
  QString text(const char* name) { return world.text(QString::fromLatin1(name)); }
  ParameterRow& row(const char* name) { return world.row(QString::fromLatin1(name)); }

  test::InspectorWorld world;
  std::unique_ptr<TDevices> device;
};

TEST_F(TarselEdges, ASecurityLoopClearsItsPurposeBitAndSwapsItsRowsAtTheNextRefresh) {
  open();
  // Cleared first, so the check after the edit proves that the edit itself marks the device
  // modified.
  device->Modified = false;
  EXPECT_EQ(byte(0x2F26), 0xFF);
  EXPECT_TRUE(edit("Naz_sl3", "Охранный").accepted());
  EXPECT_TRUE(device->Modified);
  // Loop 3's purpose flag is bit 2 of 0x2F26, so 0xFF with that bit cleared gives 0xFB.
  EXPECT_EQ(byte(0x2F26), 0xFB);
  EXPECT_EQ(text("Naz_sl3"), QStringLiteral("Охранный"));
  // The row swap is deferred: until settle runs the refresh, the type row still looks enabled.
  EXPECT_FALSE(row("Typ_iz3").disabledLook());
  world.settle();
  // After the refresh, loop 3's type and readiness rows look disabled while its arming and entry
  // delays stay enabled. The type row then refuses edits.
  EXPECT_TRUE(row("Typ_iz3").disabledLook());
  EXPECT_TRUE(row("Zadvklsl3").disabledLook());
  EXPECT_FALSE(row("Zadpost3").disabledLook());
  EXPECT_FALSE(row("Zadvxod3").disabledLook());
  EXPECT_EQ(edit("Typ_iz3", "Активный").status, EditStatus::NotEditable);
}

TEST_F(TarselEdges, NetworkAddressStoresStandaloneAs255AndShowsItForBytesOutsideOneToThirtyOne) {
  open();
  EXPECT_TRUE(edit("Ipaddr", "Автономный").accepted());
  EXPECT_EQ(byte(0x2F20), 255);
  EXPECT_TRUE(edit("Ipaddr", "31").accepted());
  EXPECT_EQ(byte(0x2F20), 31);
  // The rule itself also takes blanks and any letter case, and refuses other forms.
  const struct {
    const char* value;
    bool accepted;
    int stored;
  } cases[] = {{" 12 ", true, 12}, {"автономный", true, 255}, {" АВТОНОМНЫЙ\t", true, 255},
               {"7", true, 7},     {"123", false, 7},         {"abc", false, 7},
               {"", false, 7},     {"1 2", false, 7}};
  // Each case is checked against the byte left by the cases before it. A refusal must therefore
  // leave the last accepted value, 7, in place. "123" is refused even though it fits a byte.
  for (const auto& c : cases) {
    const SetResult r = set("Ipaddr", c.value);
    EXPECT_EQ(r.accepted, c.accepted) << c.value;
    EXPECT_EQ(r.refusal, c.accepted ? QString() : refusal::wrongForm()) << c.value;
    EXPECT_EQ(byte(0x2F20), c.stored) << c.value;
  }
  // Bytes outside 1 to 31 can only arrive through a file. Both 0 and 32 show as the standalone
  // item.
  for (std::uint8_t loaded : {0, 32}) {
    open({{0x2F20, loaded}});
    EXPECT_EQ(text("Ipaddr"), QStringLiteral("Автономный")) << int(loaded);
  }
}

// The mode byte 0x2F71 and the segment byte 0x2F72 change together. Per the expectations below, a
// networked slave is 0x02 with 3 and a networked master is 0x03 with 2.
TEST_F(TarselEdges, AStandalonePanelBecomesTheMasterOfItsSegment) {
  open({{0x2F71, 0x02}, {0x2F72, 3}});  // networked slave
  EXPECT_EQ(text("ModeJob"), QStringLiteral("В составе сети \"Тавила\""));
  EXPECT_EQ(text("TypeSegment"), QStringLiteral("Ведомый в сегменте"));
  EXPECT_TRUE(row("TypeSegment").editable());

  // Switching to standalone writes 0x01 and 2. After the refresh, the segment role is locked on
  // master.
  EXPECT_TRUE(edit("ModeJob", "Автономный").accepted());
  EXPECT_EQ(byte(0x2F71), 0x01);
  EXPECT_EQ(byte(0x2F72), 2);
  world.settle();
  EXPECT_EQ(text("TypeSegment"), QStringLiteral("Ведущий в сегменте"));
  EXPECT_TRUE(row("TypeSegment").readOnly());
  EXPECT_EQ(edit("TypeSegment", "Ведомый в сегменте").status, EditStatus::NotEditable);

  // Going back to networked keeps the master role, so the mode byte becomes 0x03 rather than
  // returning to the slave's 0x02.
  EXPECT_TRUE(edit("ModeJob", "В составе сети \"Тавила\"").accepted());
  EXPECT_EQ(byte(0x2F71), 0x03);
  world.settle();
  EXPECT_FALSE(row("TypeSegment").readOnly());
  EXPECT_TRUE(edit("TypeSegment", "Ведомый в сегменте").accepted());
  EXPECT_EQ(byte(0x2F71), 0x02);
  EXPECT_EQ(byte(0x2F72), 3);
  EXPECT_TRUE(edit("TypeSegment", "Ведущий в сегменте").accepted());
  EXPECT_EQ(byte(0x2F71), 0x03);
  EXPECT_EQ(byte(0x2F72), 2);
}

// Present is written as the device's own number, not 1: Adr5 writes 5 and Adr11 writes 0x0B. On
// reading, any nonzero byte, such as 0x77, shows as 1.
TEST_F(TarselEdges, ChannelDevicesStoreTheirOwnCodeAndShowAnyNonzeroByteAsPresent) {
  open();
  EXPECT_TRUE(edit("Adr5", "1").accepted());
  EXPECT_EQ(byte(0x2F05), 5);
  EXPECT_TRUE(edit("Adr5", "0").accepted());
  EXPECT_EQ(byte(0x2F05), 0);
  EXPECT_TRUE(edit("Adr11", "1").accepted());
  EXPECT_EQ(byte(0x2F0B), 11);
  open({{0x2F05, 0x77}});
  EXPECT_EQ(text("Adr5"), QStringLiteral("1"));
}

TEST_F(TarselEdges, SpecialModeOfK4ForcesAndLocksItsThreeRowsUntilSwitchedOff) {
  open();
  // The disarm output is switched on first, so the special mode's clearing of 0x2F6F can be seen.
  ASSERT_TRUE(edit("Snrel4", "Включить").accepted());
  ASSERT_EQ(byte(0x2F6F), 0x08);
  const int commits = world.window.commits;

  // One edit commits three times. 0x2F70 gets K4's bit 0x08, 0x2F31 gains it (0x01 | 0x08 = 0x09),
  // the byte at 0x2F6E gets it, and 0x2F6F loses it.
  EXPECT_TRUE(edit("Sp_rely4", "1").accepted());
  EXPECT_EQ(byte(0x2F70), 0x08);
  EXPECT_EQ(byte(0x2F31), 0x09);  // К1 bit kept, К4 active
  EXPECT_EQ(byte(0x2F6E), 0x08);
  EXPECT_EQ(byte(0x2F6F), 0x00);
  EXPECT_EQ(world.window.commits, commits + 3);
  const std::pair<const char*, const char*> forced[] = {
      {"Nachrel4", "Активен"}, {"Snit_rel4", "1"}, {"Snrel4", "Выключить"}};
  for (const auto& [name, value] : forced) {
    EXPECT_EQ(text(name), QString::fromUtf8(value)) << name;
    EXPECT_TRUE(row(name).readOnly()) << name;
    EXPECT_EQ(edit(name, value).status, EditStatus::NotEditable) << name;
  }
  EXPECT_TRUE(row("Nachrel3").editable());
  EXPECT_EQ(text("Sp_rely4"), QStringLiteral("1"));

  // Switching off clears only the mode bit. The forced bits in 0x2F31 and 0x2F6E stay set, and the
  // three rows become editable again.
  EXPECT_TRUE(edit("Sp_rely4", "0").accepted());
  EXPECT_EQ(byte(0x2F70), 0x00);
  EXPECT_EQ(byte(0x2F31), 0x09);
  EXPECT_EQ(byte(0x2F6E), 0x08);
  for (const auto& [name, value] : forced) EXPECT_TRUE(row(name).editable()) << name;

  // The lock is not stored: a configuration with the mode on opens with the rows editable.
  open({{0x2F70, 0x08}, {0x2F31, 0x09}, {0x2F6E, 0x08}});
  // The lock comes only from the edit. Loading the same three bytes shows the mode as 1 with its
  // rows still editable.
  EXPECT_EQ(text("Sp_rely4"), QStringLiteral("1"));
  for (const auto& [name, value] : forced) EXPECT_TRUE(row(name).editable()) << name;
}

TEST_F(TarselEdges, ReactionTimeIsStoredAsTheSumWithTheSirenDuration) {
  open();
  EXPECT_EQ(byte(0x2F22), 4);
  // The reaction byte 0x2F23 stores the chosen value plus the siren duration at 0x2F22: 3 + 4 = 7,
  // which is shown back as 3.
  EXPECT_TRUE(edit("Povtor", "3").accepted());
  EXPECT_EQ(byte(0x2F23), 7);
  EXPECT_EQ(text("Povtor"), QStringLiteral("3"));
  // A later siren duration does not change the stored sum.
  EXPECT_TRUE(edit("Dlitsiren", "10").accepted());
  EXPECT_EQ(byte(0x2F22), 10);
  EXPECT_EQ(byte(0x2F23), 7);
  EXPECT_TRUE(edit("Dlitsiren", "Непрерывно").accepted());
  EXPECT_EQ(byte(0x2F22), 0);
  // With the continuous siren stored as 0, the value 30 is stored as 30.
  EXPECT_TRUE(edit("Povtor", "30").accepted());
  EXPECT_EQ(byte(0x2F23), 30);
  // A sum that does not fit a byte is refused.
  open({{0x2F22, 250}});
  // A siren byte of 250 is beyond the siren row's items and shows as the continuous item.
  EXPECT_EQ(text("Dlitsiren"), QStringLiteral("Непрерывно"));
  // 10 + 250 = 260 does not fit a byte. The edit is refused with the wrong-form text, and the
  // factory 6 stays.
  const EditResult r = edit("Povtor", "10");
  EXPECT_EQ(r.status, EditStatus::Refused);
  EXPECT_EQ(r.refusal, refusal::wrongForm());
  EXPECT_EQ(byte(0x2F23), 6);
}

// Row RazdS_H_G addresses byte 0x2E80 + 2*S + H, bit G-1. For example, Razd12_1_3 gives 0x2E80 +
// 25 = 0x2E99 with bit 0x04, and Razd40_0_8 gives 0x2ED0 with bit 0x80.
TEST_F(TarselEdges, PartitionRowsAddressTheirOwnBits) {
  open();
  const struct {
    const char* name;
    std::uint16_t address;
    std::uint8_t bit;
  } cases[] = {{"Razd0_0_1", 0x2E80, 0x01},
               {"Razd63_1_8", 0x2EFF, 0x80},
               {"Razd12_1_3", 0x2E99, 0x04},
               {"Razd40_0_8", 0x2ED0, 0x80}};
  for (const auto& c : cases) {
    // The byte is read fresh for each case, so the check holds whatever the factory bit was.
    // Setting and then clearing must leave the other seven bits alone.
    const std::uint8_t before = byte(c.address);
    EXPECT_TRUE(edit(c.name, "1").accepted()) << c.name;
    EXPECT_EQ(byte(c.address), before | c.bit) << c.name;
    EXPECT_EQ(text(c.name), QStringLiteral("1"));
    EXPECT_TRUE(edit(c.name, "0").accepted()) << c.name;
    EXPECT_EQ(byte(c.address), before & ~c.bit) << c.name;
  }
}

// These cases go straight to the rule. Numbers outside the range get the range text and
// non-numbers get the wrong-form text. 256 for a byte-sized delay counts as wrong form, not out of
// range.
TEST_F(TarselEdges, OutOfRangeNumbersAreRefusedWithTheirTwoSentenceTextsAndWriteNothing) {
  open();
  const struct {
    const char* name;
    const char* value;
    std::uint16_t address;
    QString refusal;
  } cases[] = {
      {"T_viklsl", "31", 0x2F28, refusal::outOfRange(1, 30)}, {"T_viklsl", "0", 0x2F28, refusal::outOfRange(1, 30)},
      {"T_viklsl", "x", 0x2F28, refusal::wrongForm()},        {"Zadvklsl1", "61", 0x2F29, refusal::outOfRange(1, 60)},
      {"Zadvklsl8", "0", 0x2F30, refusal::outOfRange(1, 60)}, {"Zadpost1", "abc", 0x2F5E, refusal::wrongForm()},
      {"Zad_rel2", "256", 0x2F53, refusal::wrongForm()},
  };
  for (const auto& c : cases) {
    const std::uint8_t before = byte(c.address);
    const SetResult r = set(c.name, c.value);
    EXPECT_FALSE(r.accepted) << c.name << " " << c.value;
    EXPECT_EQ(r.refusal, c.refusal) << c.name << " " << c.value;
    EXPECT_EQ(byte(c.address), before) << c.name << " " << c.value;
  }
  // The range text is two sentences joined by a carriage return.
  EXPECT_EQ(refusal::outOfRange(1, 30),
            QString::fromUtf8("Проверьте правильность ввода поля.\rЗначение должно быть в пределах 1-30."));
}

// Through the host, the row's item list decides. For "x" the row answers with its range text, and
// "07", which the rule would take, is still refused. Pick rows append their items after the
// wrong-form sentence.
TEST_F(TarselEdges, AValueTheRowDoesNotOfferIsRefusedWithItsRulesOwnTextAndChangesNothing) {
  open();
  const struct {
    const char* name;
    const char* value;
    QString refusal;
  } cases[] = {
      // The rule refuses: its own text, as the window would show it.
      {"T_viklsl", "31", refusal::outOfRange(1, 30)},
      {"T_viklsl", "0", refusal::outOfRange(1, 30)},
      {"Zadvklsl2", "61", refusal::outOfRange(1, 60)},
      {"T_viklsl", "x", refusal::outOfRange(1, 30)},
      // The rule would take it (and write, arm the refresh, lock rows): the
      // row still only takes its items, and says which.
      {"T_viklsl", "07", refusal::outOfRange(1, 30)},
      {"ModeJob", "Сетевой", kWrongForm + QStringLiteral("\rДопустимые значения: «Автономный», «В составе сети \"Тавила\"».")},
      {"Naz_sl3", "Пожарно-охранный", kWrongForm + QStringLiteral("\rДопустимые значения: «Охранный», «Пожарный».")},
      {"Sp_rely4", "1 ", kWrongForm + QStringLiteral("\rДопустимые значения: 0, 1.")},
  };
  for (const auto& c : cases) {
    // Captures everything an accepted edit could touch: both image parts, the shown text, commits,
    // armed delays, the refresh and the K4 lock row.
    const MemoryImage before = device->Image;
    const QString shown = text(c.name);
    const int commits = world.window.commits;
    const std::size_t armings = world.window.armedDelays.size();
    const EditResult r = edit(c.name, c.value);
    EXPECT_EQ(r.status, EditStatus::Refused) << c.name << "=" << c.value;
    EXPECT_EQ(r.refusal, c.refusal) << c.name << "=" << c.value;
    EXPECT_EQ(device->Image.rom, before.rom) << c.name << "=" << c.value;
    EXPECT_EQ(device->Image.eep, before.eep) << c.name << "=" << c.value;
    EXPECT_EQ(text(c.name), shown) << c.name << "=" << c.value;
    EXPECT_EQ(world.window.commits, commits) << c.name << "=" << c.value;
    EXPECT_EQ(world.window.armedDelays.size(), armings) << c.name << "=" << c.value;
    EXPECT_FALSE(world.host.refresh().armed()) << c.name << "=" << c.value;
    EXPECT_FALSE(row("Nachrel4").readOnly()) << c.name << "=" << c.value;
  }
  // A listed value still goes through, so the refusals above come from the values and not from the
  // row.
  EXPECT_TRUE(edit("T_viklsl", "30").accepted());
  EXPECT_EQ(byte(0x2F28), 30);
}

TEST_F(TarselEdges, LockedAndHiddenRowsCannotBeEditedButKeepTheirBits) {
  // Gives the disabled, read-only and hidden rows nonzero bits. Editing neighbours in the same
  // bytes must keep them: 0x2F37 goes from 0x02 to 0x06 and 0x2F32 from 0x03 to 0x07.
  open({{0x2F25, 0x00}, {0x2F37, 0x02}, {0x2F4B, 0xDE}, {0x2F32, 0x03}, {0x2F5C, 9}});
  for (const char* name : {"Neodno1", "Neodno2", "Dl_paus3", "Dl_paus4", "Zumer", "Rel1_prz2", "Rel3_prz2"})
    EXPECT_EQ(edit(name, "0").status, EditStatus::NotEditable) << name;
  EXPECT_TRUE(row("Neodno1").disabledLook());
  EXPECT_EQ(text("Neodno1"), QStringLiteral("1"));
  EXPECT_EQ(text("Dl_paus3"), QStringLiteral("9"));
  EXPECT_EQ(text("Zumer"), QStringLiteral("Запретить"));
  EXPECT_EQ(text("Rel1_prz2"), QStringLiteral("1"));
  EXPECT_TRUE(edit("Neodno3", "1").accepted());
  EXPECT_TRUE(edit("Rel1_prz3", "1").accepted());
  EXPECT_EQ(byte(0x2F25), 0x00);
  EXPECT_EQ(byte(0x2F37), 0x06);
  EXPECT_EQ(byte(0x2F4B), 0xDE);
  EXPECT_EQ(byte(0x2F32), 0x07);
  EXPECT_EQ(byte(0x2F5C), 9);
  // The rule of a hidden row still works when called directly.
  EXPECT_TRUE(set("Zumer", "Разрешить").accepted);
  EXPECT_EQ(byte(0x2F25), 0x01);
}

// Each check row writes on its own edit, without waiting for a refresh, into its event group's
// byte. For example, Rel2_oxr3 sets bit 0x04 of 0x2F44.
TEST_F(TarselEdges, CheckRowsWriteAtOnceAndTheirOwnEventByte) {
  open();
  const struct {
    const char* name;
    std::uint16_t address;
    std::uint8_t bit;
  } cases[] = {{"Rel2_oxr3", 0x2F44, 0x04},   {"Rel1_ili2_sl8", 0x2F3B, 0x80}, {"Rel4_sos1", 0x2F51, 0x01},
               {"Rel4_neisd2", 0x2F50, 0x02}, {"Rel3_neisd2", 0x2F49, 0x02},   {"Rel2_pogd4", 0x2F43, 0x08},
               {"Rel1_pogd4", 0x2F38, 0x08},  {"Rel3_trevd5", 0x2F4A, 0x10},   {"Snit_rel2", 0x2F6E, 0x02},
               {"Neodno4", 0x2F32, 0x08}};
  for (const auto& c : cases) {
    EXPECT_TRUE(edit(c.name, "1").accepted()) << c.name;
    EXPECT_TRUE(device->Image.rom.at(c.address) & c.bit) << c.name;
  }
}

// Host row lookup folds case, so naz_sl1 finds and writes loop 1. Builder rules match names
// case-sensitively and skip naz_sl2. Loop 9 has no row at all.
TEST_F(TarselEdges, LookupIgnoresCaseWhileRulePatternsDoNot) {
  open();
  EXPECT_TRUE(edit("naz_sl1", "Охранный").accepted());
  EXPECT_EQ(byte(0x2F26), 0xFE);
  EXPECT_EQ(text("Naz_sl1"), QStringLiteral("Охранный"));
  EXPECT_TRUE(set("naz_sl2", "Охранный").accepted);  // no rule: accepted, nothing written
  EXPECT_EQ(byte(0x2F26), 0xFE);
  EXPECT_EQ(edit("Naz_sl9", "Охранный").status, EditStatus::NoSuchRow);
}

// These names have the shape of rule names but indices outside the panel's rows, including an
// index too large for an int. set accepts each one while leaving the image and the refresh
// untouched.
TEST_F(TarselEdges, NamesWithIndicesBeyondThePanelsRowsWriteNothing) {
  open();
  const std::vector<std::uint8_t> before = device->Image.rom;
  for (const char* name : {"Naz_sl9", "Naz_sl0", "Razd64_0_1", "Razd1_2_1", "Razd1_0_9", "Zad_rel0", "Zad_rel9",
                           "Zadpost9", "Adr12", "Adr0", "Rel5_vn1", "Rel2_prz1", "Rel1_vn9", "Rel1_ili5_sl1",
                           "Rel1_ili99999999999_sl1", "Sp_rely3", "Nachrel5"})
    EXPECT_TRUE(set(name, "1").accepted) << name;
  EXPECT_EQ(device->Image.rom, before);
  EXPECT_FALSE(world.host.refresh().armed());
}

}  // namespace
}  // namespace quellor
