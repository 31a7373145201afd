// The Lumeda controllers and relay unit: the display texts (refused
// characters, codes shared with Latin letters, bytes that are no device
// codes), the computed captions and addresses, the loop list, and the stored
// values that show an item of their own.
#include "DeviceCharset.h"
#include "Devices.h"
#include "LumedaFields.h"

#include "InspectorTestSupport.h"
#include "ModelCatalogue.h"

#include <QFile>

namespace quellor {
namespace {

using test::InspectorWorld;

constexpr ModelId kA = ModelId::LumedaA;
constexpr ModelId kPT = ModelId::LumedaPT;
constexpr ModelId kN = ModelId::LumedaN;

// Builds the text of a configuration file: a DEVICES section naming the model's class, then a
// MEMORY section holding the given lines, which the tests write as $ADDR=value pairs.
QByteArray fileOf(ModelId id, const QByteArray& memory) {
  return QByteArray("[DEVICES]\r\nType=") + modelInfo(id).className + "\r\n[MEMORY]\r\n" + memory;
}

// The model opened from a file whose memory section is memory.
std::unique_ptr<TDevices> opened(InspectorWorld& world, ModelId id, const QByteArray& memory) {
  const QString path = world.path(QStringLiteral("opened.tlc"));
  QFile f(path);
  // Truncate makes each call replace the file that an earlier call wrote under the same name.
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(fileOf(id, memory));
  f.close();
  auto device = world.device(id, path);
  world.load(id, *device);
  return device;
}

// Copies n ROM bytes starting at address; address + n must stay within the image.
std::vector<std::uint8_t> bytesAt(const TDevices& d, std::size_t address, std::size_t n) {
  const auto& rom = d.Image.rom;
  return {rom.begin() + static_cast<std::ptrdiff_t>(address), rom.begin() + static_cast<std::ptrdiff_t>(address + n)};
}

TEST(LumedaTexts, ACharacterOutsideTheSetIsRefusedByPositionAndTheFieldKeepsItsText) {
  struct Case {
    ModelId model;
    const char* row;
    std::uint16_t address;
    int length;
  };
  for (const Case& c : {Case{kA, "AlarmMessage3", 0x260, 5}, Case{kA, "CaptionZone4", 0x290, 11},
                        Case{kA, "UserMessageProg5", 0x87C, 16}, Case{kPT, "CaptionZone62", 0x344, 11},
                        Case{kPT, "UserMessageProg1", 0x390, 16}}) {
    InspectorWorld world;
    auto device = world.device(c.model);
    world.load(c.model, *device);
    const QString row = QString::fromLatin1(c.row);
    // A first accepted text gives the refused edits below something to keep unchanged.
    ASSERT_EQ(world.host.edit(row, QStringLiteral("Дом")).status, EditStatus::Accepted) << c.row;
    const auto before = device->Image.rom;

    const EditResult r = world.host.edit(row, QStringLiteral("Дом№5"));
    EXPECT_EQ(r.status, EditStatus::Refused) << c.row;
    // The refusal names position 4, the fourth character, №. Nothing of the refused edit reaches
    // the ROM or the shown text.
    EXPECT_EQ(r.refusal, charset::badCharacter(4)) << c.row;
    EXPECT_EQ(device->Image.rom, before) << c.row;
    EXPECT_EQ(world.text(row), QStringLiteral("Дом")) << c.row;

    // One character more than the field holds.
    const EditResult tooLong = world.host.edit(row, QString(c.length + 1, u'Ж'));
    EXPECT_EQ(tooLong.refusal, charset::tooLong(c.length)) << c.row;
    EXPECT_EQ(device->Image.rom, before) << c.row;

    // A full field: its codes and the 0 byte, nothing beyond.
    ASSERT_EQ(world.host.edit(row, QString(c.length, u'Ж')).status, EditStatus::Accepted);
    // A full field stores one 0xA3 for each Ж and then the 0 byte, length + 1 bytes in all.
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(c.length), 0xA3);
    expected.push_back(0);
    EXPECT_EQ(bytesAt(*device, c.address, expected.size()), expected) << c.row;
    // The byte one past the terminator must be left as it was.
    EXPECT_EQ(device->Image.rom[c.address + c.length + 1], before[c.address + c.length + 1]) << c.row;
  }
}

TEST(LumedaTexts, TextIsStoredAsDeviceCodesAndOpensAgainWithTheSharedCodesLatin) {
  InspectorWorld world;
  auto device = world.device(kA);
  world.load(kA, *device);
  ASSERT_EQ(world.host.edit(QStringLiteral("AlarmMessage1"), QStringLiteral("Тест")).status, EditStatus::Accepted);
  // Each letter becomes one device code, and the five-character field is padded with a blank
  // before the 0. Т, е and с store the same codes as Latin T, e and c.
  EXPECT_EQ(bytesAt(*device, 0x254, 6), (std::vector<std::uint8_t>{0x54, 0x65, 0x63, 0xBF, 0x20, 0x00}));
  device->FileName = world.path(QStringLiteral("a.tlc"));
  ASSERT_GE(device->SaveConfiguration(), 0);

  auto reopened = world.device(kA, device->FileName);
  world.load(kA, *reopened);
  // After saving and reopening, the codes shared with Latin letters come back as Latin, so only
  // the last letter stays Cyrillic.
  EXPECT_EQ(world.text(QStringLiteral("AlarmMessage1")), QStringLiteral("Tecт"));
  EXPECT_EQ(world.text(QStringLiteral("AlarmMessage1")).at(0).unicode(), u'T');
}

// Bytes that are no device codes show as spaces; a field of 0xFF bytes (what
// a missing key reads as) shows empty.
TEST(LumedaTexts, BytesThatAreNoDeviceCodesShowAsSpaces) {
  InspectorWorld world;
  auto device = opened(world, kA,
                       "$0254=126\r\n$0255=200\r\n$0256=65\r\n$0257=0\r\n$0258=201\r\n$0259=64\r\n"
                       "$026C=255\r\n$0270=162\r\n");
  // The text has five characters although 0x257 holds 0, so a zero inside the field does not end
  // it.
  EXPECT_EQ(world.text(QStringLiteral("AlarmMessage1")), QStringLiteral(" \"A \""));
  // Ё comes from byte 0x270, offset 4 of zone 1's field, so the four bytes before it show as four
  // blanks.
  EXPECT_EQ(world.text(QStringLiteral("CaptionZone1")), QStringLiteral("    Ё"));
  EXPECT_EQ(device->Image.rom[0x259], 64);  // the byte after the field is not part of it
}

TEST(LumedaA, CaptionsAndFieldsOfZonesFollowTheirPanelAndLoop) {
  InspectorWorld world;
  auto device = world.device(kA);
  world.load(kA, *device);
  struct Case {
    const char* row;
    const char* caption;
    std::uint16_t address;
  };
  // Zone fields step 12 bytes, 11 characters plus the 0: zone 4 is at 0x26C + 36 = 0x290 and zone
  // 124 at 0x26C + 12 * 123 = 0x830. Zone z lies on panel (z + 1) / 2, on loop 2 when z is even.
  // Zones from 63 on belong to RS485/2, with the panel's number on that line in parentheses, for
  // example 62 - 31 = 31.
  for (const Case& c : {Case{"CaptionZone4", "RS485/1  Орвино №2, шлейф №2", 0x290},
                        Case{"CaptionZone1", "RS485/1  Орвино №1, шлейф №1", 0x26C},
                        Case{"CaptionZone62", "RS485/1  Орвино №31, шлейф №2", 0x26C + 12 * 61},
                        Case{"CaptionZone63", "RS485/2  Орвино №32 (1) , шлейф №1", 0x26C + 12 * 62},
                        Case{"CaptionZone124", "RS485/2  Орвино №62 (31) , шлейф №2", 0x830}}) {
    const QString row = QString::fromLatin1(c.row);
    EXPECT_EQ(world.row(row).caption(), QString::fromUtf8(c.caption));
    EXPECT_EQ(world.row(row).maxLength(), 11);
    ASSERT_EQ(world.host.edit(row, QStringLiteral("1")).status, EditStatus::Accepted);
    // The digit 1 is stored as 0x31, and the field's 0 sits at offset 11.
    EXPECT_EQ(device->Image.rom[c.address], 0x31) << c.row;
    EXPECT_EQ(device->Image.rom[c.address + 11], 0) << c.row;
  }
}

TEST(LumedaA, TheLoopListNamesEveryLoopOnceAndABeyondItShowsNoItem) {
  const QStringList& loops = lumeda::loopItems();
  // Item 0 means none, and items 1 to 124 are the loops, two per panel. So item 80 is panel 40,
  // loop 2, which is the ninth panel of RS485/2.
  ASSERT_EQ(loops.size(), 125);
  EXPECT_EQ(loops[0], QStringLiteral("Нет"));
  EXPECT_EQ(loops[1], QStringLiteral("RS485/1  ППКОП Орвино 1 шлейф 1"));
  EXPECT_EQ(loops[62], QStringLiteral("RS485/1  ППКОП Орвино 31 шлейф 2"));
  EXPECT_EQ(loops[80], QStringLiteral("RS485/2  ППКОП Орвино 40 (9)  шлейф 2"));
  EXPECT_EQ(loops[124], QStringLiteral("RS485/2  ППКОП Орвино 62 (31)  шлейф 2"));

  InspectorWorld world;
  // Place1_1 at 0x00D8 holds the last item. Place1_2 at 0x00D9 holds 125, one past the list, and
  // shows empty.
  auto device = opened(world, kA, "$00D8=124\r\n$00D9=125\r\n$01D8=80\r\n");
  EXPECT_EQ(world.text(QStringLiteral("Place1_1")), loops[124]);
  EXPECT_EQ(world.text(QStringLiteral("Place1_2")), QString());
  EXPECT_EQ(world.text(QStringLiteral("Part90Place1")), loops[80]);
  // Every place row shares the one list.
  EXPECT_TRUE(world.row(QStringLiteral("Place32_8")).items().isSharedWith(loops));
  EXPECT_TRUE(world.row(QStringLiteral("Part90Place124")).items().isSharedWith(loops));

  // Each item stores its own index.
  for (int i = 0; i < loops.size(); i += 7) {
    // Steps of 7 sample items 0, 7 and so on up to 119.
    ASSERT_EQ(world.host.edit(QStringLiteral("Part90Place124"), loops[i]).status, EditStatus::Accepted);
    // Part90Place124 is byte 0x253, which is 0x1D8 + 123.
    EXPECT_EQ(device->Image.rom[0x253], i) << loops[i];
  }
}

TEST(LumedaA, ASubscriberKeepsTheOtherBitsOfItsByte) {
  struct Case {
    ModelId model;
    const char* row;
    std::uint16_t address;
    const char* value;
    std::uint8_t stored;
    std::uint8_t expected;
  };
  // Choosing an item ORs its code into the byte: 0xA6 | 1 = 0xA7 and 0xC2 | 9 = 0xCB. Choosing
  // none leaves only bit 7, 0x80.
  for (const Case& c : {Case{kA, "Abon5", 0x841, "Орвино", 0xA6, 0xA7},
                        Case{kA, "Abon5", 0x841, "Нет", 0xA7, 0x80},
                        Case{kA, "Abon62", 0x87A, "Орвино", 0x80, 0x81},
                        Case{kPT, "Abon5", 0x355, "Тарсель с МЗАСП", 0xC2, 0xCB},
                        Case{kPT, "Abon5", 0x355, "Нет", 0xC9, 0x80}}) {
    InspectorWorld world;
    // The address goes in as upper-case hex after $0, so 0x841 gives $0841.
    auto device = opened(world, c.model, QByteArray("$0") + QByteArray::number(c.address, 16).toUpper() + '=' +
                                             QByteArray::number(c.stored) + "\r\n");
    ASSERT_EQ(device->Image.rom[c.address], c.stored);
    // Stored kinds other than none and the panel show no item.
    const QString row = QString::fromLatin1(c.row);
    // 0xA6 & 0x3F = 0x26 and 0xC2 & 0x3F = 2 are such kinds, so they show empty.
    if ((c.stored & 0x3F) != 0 && (c.stored & 0x3F) != 1 && (c.stored & 0x3F) != 9) {
      EXPECT_EQ(world.text(row), QString()) << c.row;
    }
    ASSERT_EQ(world.host.edit(row, QString::fromUtf8(c.value)).status, EditStatus::Accepted);
    EXPECT_EQ(device->Image.rom[c.address], c.expected) << c.row << ' ' << c.value;
  }
}

TEST(LumedaN, StoredCountsAndAddressesOutsideTheirItemsShow1) {
  struct Case {
    const char* memory;
    const char* knf;
    const char* adpl;
  };
  // Knf shows values within 1 to 9, and Adpl shows values within 1 to 63 after masking with 0x3F;
  // anything else shows 1. So 200 & 0x3F = 8, 255 & 0x3F = 63, and 64 & 0x3F = 0 shows as 1.
  for (const Case& c : {Case{"$3F8A=0\r\n$3F8B=0\r\n", "1", "1"}, Case{"$3F8A=10\r\n$3F8B=64\r\n", "1", "1"},
                        Case{"$3F8A=255\r\n$3F8B=255\r\n", "1", "63"}, Case{"$3F8A=9\r\n$3F8B=200\r\n", "9", "8"}}) {
    InspectorWorld world;
    auto device = opened(world, kN, c.memory);
    EXPECT_EQ(world.text(QStringLiteral("Knf")), QString::fromLatin1(c.knf)) << c.memory;
    EXPECT_EQ(world.text(QStringLiteral("Adpl")), QString::fromLatin1(c.adpl)) << c.memory;
  }
}

TEST(LumedaN, OutputGroupsAreCaptionedByTheirEvents) {
  InspectorWorld world;
  auto device = world.device(kN);
  world.load(kN, *device);
  // Group captions follow groupText: Cko4 is output 2's fire group and Cozd6 is its power group.
  // Msk rows follow their bit: bit 6 is alarm on output 1 and bit 5 is power on output 2.
  const std::pair<const char*, const char*> captions[] = {
      {"Con1", "Внимание, пожар"}, {"Copz2", "Тревога"}, {"Cozd3", "Тампер, принуждение"},
      {"Cko4", "Внимание, пожар"}, {"Con5", "Обрыв, короткое замыкание"},
      {"Cozd6", "Нет сети, нет батареи, плохая батарея"}, {"Msk1_6", "Тревога"},
      {"Msk2_5", "Нет сети, нет батареи, плохая батарея"},
  };
  for (const auto& [row, caption] : captions)
    EXPECT_EQ(world.row(QString::fromLatin1(row)).caption(), QString::fromUtf8(caption)) << row;
  // Copz1's parent is its timing category, and that category's parent is the output's timing
  // category.
  EXPECT_EQ(world.row(QStringLiteral("Copz1")).parent()->parent()->caption(),
            QStringLiteral("Временные параметры для выхода K1"));
}

// Names that no row carries write nothing, whatever their numbers.
TEST(LumedaRules, NumbersThatNameNoParameterWriteNothing) {
  struct Case {
    ModelId model;
    const char* row;
    const char* value;
  };
  // Every name lies beyond its family's numbers, such as Con7 past the six groups or Msk1_4
  // outside bits 7, 6 and 5.
  for (const Case& c : {Case{kA, "UserMessageProg7", "Текст"}, Case{kA, "UserMessageProg0", "Текст"},
                        Case{kA, "Abon64", "Орвино"}, Case{kA, "Abon0", "Орвино"}, Case{kA, "Summer2", "1"},
                        Case{kA, "MaskRel1_2", "1"}, Case{kA, "TypeSl63_1", "Охранный"}, Case{kA, "Place33_1", "Нет"},
                        Case{kA, "Part90Place125", "Нет"}, Case{kA, "CaptionZone125", "X"},
                        Case{kPT, "MaskRel1_6", "1"}, Case{kPT, "Summer6", "1"}, Case{kPT, "CaptionZone63", "X"},
                        Case{kPT, "UserMessageProg2", "X"}, Case{kN, "Con7", "5"}, Case{kN, "Msk1_4", "1"}}) {
    InspectorWorld world;
    auto device = world.device(c.model);
    world.load(c.model, *device);
    const auto before = device->Image.rom;
    const SetResult r = world.builder(c.model).SetParameter(QString::fromLatin1(c.row), QString::fromUtf8(c.value),
                                                              *device, world.host);
    // Such a set still reports accepted; only the unchanged ROM shows that nothing was written.
    EXPECT_TRUE(r.accepted) << c.row;
    EXPECT_EQ(device->Image.rom, before) << c.row;
  }
}

}  // namespace
}  // namespace quellor
