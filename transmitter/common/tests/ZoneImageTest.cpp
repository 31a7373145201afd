/*
 * Builds transmitter images from a template file written into a temporary directory and decodes
 * the zone parameter block byte by byte against the form values. The fixture writes a placeholder
 * template in SetUp. build() looks up the program, applies its event-list changes, composes the
 * zone block through the program's variant, and passes the result through takeImage with the rig's
 * services. Failures surface through the rig: prompt texts, status text and colour, and
 * key-reading state. The offsets P (block start) and S (template end, where the key list begins)
 * come from the program's template layout.
 */
#include "TxEventList.h"
#include "WriteCommand.h"
#include "EventRecord.h"
#include "ImageBuild.h"
#include "ImageFile.h"
#include "KeyCode.h"
#include "TemplateFile.h"
#include "ZoneImage.h"
#include "ZoneParameters.h"
#include "ZoneVariants.h"

#include "ZoneFormProfile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using txtest::Rig;

// An event record read back by hand: start code, object number, event code,
// with its check value verified.
struct Decoded {
  // empty is set only when all four bytes are zero.
  bool empty;
  int start, object, code;
};

// Layout: b0 holds the start code in bits 7–5, bit 4 always set, and object bits 11–8 in bits 3–0.
// b1 is the object's low byte and b2 the event code. b3 holds object bits 14–12 in bits 7–5 and
// the check value in bits 4–0. Example check for object 0, code 2: 2 % 31 = 2, bit 1 set and bit 4
// clear, so 2 ^ 0x12 = 0x10.
Decoded decodeRecord(const tx::TxImage& image, int at) {
  const int b0 = image[at], b1 = image[at + 1], b2 = image[at + 2], b3 = image[at + 3];
  if (b0 == 0 && b1 == 0 && b2 == 0 && b3 == 0) return {true, 0, 0, 0};
  EXPECT_EQ(b0 & 0x10, 0x10) << "record at " << at;
  const int object = ((b3 >> 5) << 12) | ((b0 & 0x0F) << 8) | b1;
  int r = (object * 256 + b2) % 31;
  if (((r >> 4) & 1) != ((r >> 1) & 1)) r ^= 0x12;
  EXPECT_EQ(b3 & 0x1F, r) << "check value of the record at " << at;
  return {false, b0 >> 5, object, b2};
}

// Little-endian 16-bit value at the given offset.
int word(const tx::TxImage& image, int at) { return image[at] | image[at + 1] << 8; }

class ZoneImage : public ::testing::Test {
 protected:
  // The placeholder is written under txrvkex's template name; other tests rewrite it for their own
  // programs.
  void SetUp() override { writeTemplate(tx::placeholderTemplate(QStringLiteral("RVK_Ex.tsk"))); }
  void writeTemplate(const QByteArray& bytes, const char* name = "RVK_Ex.tsk") {
    QFile f(dir.filePath(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // Returns nullopt when any step refuses the build; the reason then shows up in the rig.
  std::optional<tx::TxImage> build(const tx::ZoneParameters& p, const char* id = "txrvkex") {
    const tx::TxProgramInfo& program = *tx::findTxProgram(id);
    const tx::TemplateSource source{dir.filePath(QLatin1String(program.templateFile)), false};
    const tx::TxEventList events = tx::TxEventList::withChanges(program.eventChanges.value());
    tx::WriteServices services = rig.services();
    return tx::takeImage(tx::buildImage(program, source,
                                        [&](const tx::TransmitterTemplate& tpl) {
                                          return tx::composeZoneImage(tpl, *tx::findZoneVariant(id), p, events);
                                        }),
                         services);
  }
  QTemporaryDir dir;
  Rig rig;
};

TEST_F(ZoneImage, EveryFieldOfTheBlockDecodesToTheFormValues) {
  tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
  p.startCode = 5;
  p.objectNumber = 23456;
  p.autotestHours = 12;
  p.autotestMinutes = 30;
  p.debounceMs = 750;
  p.ignoreRepeat = true;
  p.repeatCount = 7;
  p.sirenSeconds = 200;
  p.normallyClosed.fill(false);
  p.normallyClosed[0] = p.normallyClosed[2] = p.normallyClosed[15] = true;
  p.allDay.fill(false);
  p.allDay[0] = true;  // zone 1 has no 24-hour bit, whatever the value
  p.allDay[1] = p.allDay[8] = true;
  for (auto& slot : p.slots) slot = {};
  p.closing(1).event = 218;
  p.opening(2).event = 99;
  p.closing(9).event = 1;
  p.opening(16).event = 255;
  p.closing(1).siren = p.opening(16).siren = true;
  p.redLedInArming = false;
  p.armDelay = 20;
  p.twoFrequency = true;
  p.minVody = true;
  p.armOnOpening = true;
  p.keys = {txtest::keyText({1, 2, 3, 4, 5, 6}), txtest::keyText({0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5}),
            txtest::keyText({0, 0, 0, 0, 0, 0x80})};

  const auto built = build(p);
  ASSERT_TRUE(built);
  const tx::TxImage& image = *built;
  EXPECT_TRUE(rig.prompt.shown().empty());
  const QByteArray tpl = tx::placeholderTemplate(QStringLiteral("RVK_Ex.tsk"));
  // P and S are txrvkex's parameterOffset and templateSize in the facts table. Every byte before P
  // must come from the template unchanged.
  const int P = 1973, S = 2371;
  for (int i = 0; i < P; ++i) ASSERT_EQ(image[i], static_cast<std::uint8_t>(tpl[i])) << "template byte " << i;

  EXPECT_EQ(image[P + 0], 12);
  EXPECT_EQ(image[P + 1], 30);
  // A 750 ms debounce is written as 15, one step per 50 ms.
  EXPECT_EQ(image[P + 2], 15);
  EXPECT_EQ(image[P + 3], 0x6B);  // swapped pictures, delay, repeat block, two frequencies, МинВоды
  EXPECT_EQ(word(image, P + 4), 0x8005);  // zones 1, 3, 16 normally closed
  EXPECT_EQ(word(image, P + 6), 0x8103);  // zones 1, 2, 9, 16 have events
  EXPECT_EQ(word(image, P + 8), 0x0102);  // zones 2 and 9 are 24-hour zones
  // A siren time of 200 s is written as 10.
  EXPECT_EQ(image[P + 10], 10);
  EXPECT_EQ(image[P + 11], 0);
  EXPECT_EQ(image[P + 12], 2);  // arm on opening, disarm on closing
  EXPECT_EQ(image[P + 13], 7);
  // An arm delay of 20 is written as 100.
  EXPECT_EQ(image[P + 14], 100);
  // One byte per slot, 0xFF when its siren is checked. Slots run closing then opening per zone, so
  // slot 0 is zone 1 closing and slot 31 is zone 16 opening.
  for (int s = 0; s < 32; ++s)
    EXPECT_EQ(image[P + 15 + s], (s == 0 || s == 31) ? 0xFF : 0x00) << "siren of slot " << s + 1;
  // Each slot record carries the list index minus one as its code; for example 218 on zone 1
  // closing gives code 217. Index 0 leaves the record all zeros.
  for (int s = 0; s < 32; ++s) {
    const Decoded r = decodeRecord(image, P + 47 + 4 * s);
    const int index = p.slots[static_cast<std::size_t>(s)].event;
    EXPECT_EQ(r.empty, index == 0) << "slot " << s + 1;
    if (!r.empty) {
      EXPECT_EQ(r.code, index - 1);
      EXPECT_EQ(r.start, 5);
      EXPECT_EQ(r.object, 23456);
    }
  }
  // After the 32 slot records come five records with fixed codes, all with the form's object
  // number.
  const int fixedCodes[] = {27, 28, 30, 29, 250};
  for (int i = 0; i < 5; ++i) {
    const Decoded r = decodeRecord(image, P + 175 + 4 * i);
    EXPECT_FALSE(r.empty);
    EXPECT_EQ(r.code, fixedCodes[i]);
    EXPECT_EQ(r.object, 23456);
  }
  const Decoded autotest = decodeRecord(image, P + 195);
  EXPECT_FALSE(autotest.empty);
  EXPECT_EQ(autotest.code, 0);
  // Arm records start at P+199 and disarm records at P+263, one per key position. With three keys
  // only the first three are filled, with codes 64+k and 32+k; key 2 gives 66 and 34.
  for (int k = 1; k <= 16; ++k) {
    const Decoded arm = decodeRecord(image, P + 199 + 4 * (k - 1));
    const Decoded disarm = decodeRecord(image, P + 263 + 4 * (k - 1));
    EXPECT_EQ(arm.empty, k > 3) << k;
    EXPECT_EQ(disarm.empty, k > 3) << k;
    if (k <= 3) {
      EXPECT_EQ(arm.code, 64 + k);
      EXPECT_EQ(disarm.code, 32 + k);
    }
  }
  const tx::TxEventList& events = tx::TxEventList::standard();
  // Event classes, one byte per slot, taken from the event list.
  EXPECT_EQ(image[P + 327 + 0], 2);   // 218 "ТРЕВ. С ЗАДЕРЖКОЙ."
  EXPECT_EQ(image[P + 327 + 1], 0);   // unused: class of entry 0
  EXPECT_EQ(image[P + 327 + 3], 2);   // 99 "ТРЕВОГА ЗОНЫ 2"
  EXPECT_EQ(image[P + 327 + 16], 1);  // 1 "АВТОТЕСТ."
  EXPECT_EQ(image[P + 327 + 31], events.classOf(255));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(image[P + 359 + i], 0);
  EXPECT_EQ(image[P + 363], 2);  // "ПОДАЧА ПИТАНИЯ"
  EXPECT_EQ(image[P + 364], 1);  // "АВТОТЕСТ."
  for (int i = 0; i < 32; ++i) EXPECT_EQ(image[P + 365 + i], 1);
  // The key count.
  EXPECT_EQ(image[P + 397], 3);

  // The keys: family code, serial lowest first; no CRC.
  EXPECT_EQ(image.length(), S + 21);
  // Each key takes seven bytes, so the second key starts at S+7. The third key's last byte, 0x80,
  // sits at S+20.
  const std::uint8_t key2[] = {0x01, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(image[S + 7 + i], key2[i]);
  EXPECT_EQ(image[S], 0x01);
  EXPECT_EQ(image[S + 20], 0x80);
  // Everything past the key list up to 4096 stays 0xFF.
  for (int i = S + 21; i < 4096; ++i) ASSERT_EQ(image[i], 0xFF) << i;
  EXPECT_FALSE(rig.link.keyReadingAttached());
  EXPECT_TRUE(image.fromPlaceholder());

  // The same build from a template that is not a generated one.
  QByteArray real = tpl;
  // Overwriting bytes 10–37 makes the template no longer a generated placeholder. The image
  // reports this, and the template byte passes through.
  real.replace(10, 28, QByteArray(28, '\x11'));
  writeTemplate(real);
  const auto fromReal = build(p);
  ASSERT_TRUE(fromReal);
  EXPECT_FALSE(fromReal->fromPlaceholder());
  EXPECT_EQ((*fromReal)[10], 0x11);
}

TEST_F(ZoneImage, KeysAutotestAndKeyContactRules) {
  struct Case {
    const char* name;
    std::function<void(tx::ZoneParameters&)> set;
    std::function<void(const tx::TxImage&)> check;
  };
  const int P = 1973, S = 2371;
  const Case cases[] = {
      {"no keys", [](tx::ZoneParameters&) {},
       [&](const tx::TxImage& im) {
         // No keys: the image ends at the template end, the count is 0, there are no arm records,
         // and the first byte past the block stays 0xFF.
         EXPECT_EQ(im.length(), S);
         EXPECT_EQ(im[P + 397], 0);
         EXPECT_TRUE(decodeRecord(im, P + 199).empty);
         EXPECT_EQ(im[S], 0xFF);
       }},
      {"sixteen keys",
       [](tx::ZoneParameters& p) {
         for (int k = 0; k < 16; ++k) p.keys << txtest::keyText({static_cast<std::uint8_t>(k), 1, 2, 3, 4, 5});
       },
       [&](const tx::TxImage& im) {
         // Sixteen keys of seven bytes each add 112 bytes. Key 16's arm and disarm records sit 60
         // bytes in, with codes 64+16 and 32+16.
         EXPECT_EQ(im.length(), S + 112);
         EXPECT_EQ(im[P + 397], 16);
         EXPECT_EQ(decodeRecord(im, P + 199 + 60).code, 80);
         EXPECT_EQ(decodeRecord(im, P + 263 + 60).code, 48);
       }},
      {"autotest 255 h 59 min", [](tx::ZoneParameters& p) { p.autotestHours = 255, p.autotestMinutes = 59; },
       [&](const tx::TxImage& im) { EXPECT_TRUE(decodeRecord(im, P + 195).empty); }},
      {"autotest 255 h 58 min", [](tx::ZoneParameters& p) { p.autotestHours = 255, p.autotestMinutes = 58; },
       [&](const tx::TxImage& im) {
         EXPECT_FALSE(decodeRecord(im, P + 195).empty);
         EXPECT_EQ(im[P], 255);
         EXPECT_EQ(im[P + 1], 58);
       }},
      {"key contact",
       [](tx::ZoneParameters& p) {
         // With the key contact, only the first arm and disarm records are written, and bit 2 of
         // the flag byte is set. The two keys still add 14 bytes.
         p.keyContact = true;
         p.keys = {txtest::keyText({1, 1, 1, 1, 1, 1}), txtest::keyText({2, 2, 2, 2, 2, 2})};
       },
       [&](const tx::TxImage& im) {
         EXPECT_EQ(decodeRecord(im, P + 199).code, 65);
         EXPECT_EQ(decodeRecord(im, P + 263).code, 33);
         for (int k = 2; k <= 16; ++k) {
           EXPECT_TRUE(decodeRecord(im, P + 199 + 4 * (k - 1)).empty);
           EXPECT_TRUE(decodeRecord(im, P + 263 + 4 * (k - 1)).empty);
         }
         EXPECT_EQ(im[P + 3] & 0x04, 0x04);
         EXPECT_EQ(im[P + 397], 2);  // the list is still counted and appended
         EXPECT_EQ(im.length(), S + 14);
       }},
  };
  for (const Case& c : cases) {
    tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
    c.set(p);
    const auto image = build(p);
    ASSERT_TRUE(image) << c.name;
    c.check(*image);
  }
  // armOnOpening adds 2 and disarmOnOpening adds 4, so both give 6.
  for (auto [armOpen, disarmOpen, mode] : {std::tuple{false, false, 0}, {true, false, 2}, {false, true, 4}, {true, true, 6}}) {
    tx::ZoneParameters p;
    p.armOnOpening = armOpen;
    p.disarmOnOpening = disarmOpen;
    EXPECT_EQ(tx::keyContactMode(p), mode);
  }
}

// The flag byte's bits move per program as in the facts table. txrlkex puts doubler on bit 6 and
// minVody on bit 5, giving 0x60. txzefra has sms on bit 3 and ignoreRepeat on bit 4, giving 0x18.
// txzefra has no doubler bit, so doubler plus minVody gives only 0x20.
TEST_F(ZoneImage, FlagBitsFollowTheProgramsTable) {
  struct Case {
    const char* id;
    std::function<void(tx::ZoneParameters&)> set;
    int flags;
  };
  const Case cases[] = {
      {"txrvkex", [](tx::ZoneParameters& p) { p.doubler = true; }, 0x80},
      {"txrvkex", [](tx::ZoneParameters& p) { p.disarmDelay = 4; }, 0x02},
      {"txrlkex", [](tx::ZoneParameters& p) { p.twoFrequency = true; }, 0x10},
      {"txrlkex", [](tx::ZoneParameters& p) { p.doubler = true, p.minVody = true; }, 0x60},
      {"txzefra", [](tx::ZoneParameters& p) { p.sms = true, p.ignoreRepeat = true; }, 0x18},
      {"txzefra", [](tx::ZoneParameters& p) { p.minVody = true, p.doubler = true; }, 0x20},
  };
  for (const Case& c : cases) {
    const tx::TxProgramInfo& program = *tx::findTxProgram(c.id);
    // Each program gets its placeholder template under its own file name.
    writeTemplate(tx::placeholderTemplate(QLatin1String(program.templateFile)), program.templateFile);
    // The same txrvkex defaults feed every program; only the edited field differs.
    tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
    c.set(p);
    const auto image = build(p, c.id);
    ASSERT_TRUE(image) << c.id;
    EXPECT_EQ((*image)[program.templateSize - tx::findZoneVariant(c.id)->blockLength() + 3], c.flags) << c.id;
  }
}

TEST_F(ZoneImage, SevenZoneLayoutKeepsSixteenSlotsAndTxrvkInvertsTheClosedMask) {
  for (const char* id : {"txrlk", "txrvk", "txzefra"}) {
    const tx::TxProgramInfo& program = *tx::findTxProgram(id);
    writeTemplate(tx::placeholderTemplate(QLatin1String(program.templateFile)), program.templateFile);
    tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
    p.normallyClosed.fill(false);
    p.normallyClosed[2] = true;  // zone 3
    for (auto& slot : p.slots) slot = {1, true};  // every slot used, even beyond zone 7
    p.keys = {txtest::keyText({1, 2, 3, 4, 5, 6})};
    const auto image = build(p, id);
    ASSERT_TRUE(image) << id;
    // The seven-zone block is 299 bytes long and ends at the template end.
    const int P = program.templateSize - 299;
    const tx::TxImage& im = *image;
    // Only zone 3 is normally closed, giving 0x04. For txrvk the mask is inverted within seven
    // bits, giving 0x7B.
    EXPECT_EQ(im[P + 4], std::strcmp(id, "txrvk") == 0 ? 0x7B : 0x04) << id;
    // Seven zones with events fill the low seven bits.
    EXPECT_EQ(im[P + 5], 0x7F) << id;
    for (int s = 0; s < 16; ++s) {
      // The block keeps 16 slots, but only the first 14 (seven zones times two edges) carry
      // sirens, records and classes. The rest stay zero.
      EXPECT_EQ(im[P + 12 + s], s < 14 ? 0xFF : 0x00) << id << " siren " << s;
      EXPECT_EQ(decodeRecord(im, P + 28 + 4 * s).empty, s >= 14) << id << " slot " << s;
      EXPECT_EQ(im[P + 244 + s], s < 14 ? 1 : 0) << id << " class " << s;
    }
    EXPECT_EQ(decodeRecord(im, P + 116).code, 65);
    // The one key's arm record sits at P+116; the key count is the block's last byte.
    EXPECT_EQ(im[P + 298], 1);
    EXPECT_EQ(im.length(), program.templateSize + 7);
  }
}

// A missing template gives the version message and a red error status. Key reading stays attached.
TEST_F(ZoneImage, BadTemplateShowsErrorStatusAndTheVersionMessageAndKeepsKeyReading) {
  rig.link.StartKeyReading();
  QFile::remove(dir.filePath(QStringLiteral("RVK_Ex.tsk")));
  EXPECT_FALSE(build(txtest::zoneDefaults("txrvkex")));
  EXPECT_EQ(rig.prompt.texts(), QStringList{QStringLiteral("Несоответствие версий или не найден файл RVK_Ex.tsk")});
  EXPECT_EQ(rig.feedback.statusText(), QStringLiteral("Ошибка!!!"));
  EXPECT_EQ(rig.feedback.statusColour(), tx::StatusColour::Red);
  EXPECT_TRUE(rig.link.keyReadingAttached());

  // A template of the right size with another program's version bytes.
  QByteArray other = tx::placeholderTemplate(QStringLiteral("RVK_Ex.tsk"));
  // Bytes 8 and 9 are changed to another program's values; the build is refused again with a
  // second message.
  other[8] = 2;
  other[9] = 2;
  writeTemplate(other);
  EXPECT_FALSE(build(txtest::zoneDefaults("txrvkex")));
  EXPECT_EQ(rig.prompt.texts().size(), 2);
}

TEST_F(ZoneImage, BlockThatDoesNotEndAtTheTemplateEndGivesTheSizeMessage) {
  // Bytes 6–7 hold the block start, high byte first. Only 1973 makes the block end at the template
  // end. One off either side, zero, 0xFFFF and 4095 each give the size message and leave key
  // reading detached.
  for (int offset : {1972, 1974, 0, 0xFFFF, 4095}) {
    rig.link.StartKeyReading();
    QByteArray bytes = tx::placeholderTemplate(QStringLiteral("RVK_Ex.tsk"));
    bytes[6] = static_cast<char>(offset >> 8);
    bytes[7] = static_cast<char>(offset & 0xFF);
    writeTemplate(bytes);
    // Cleared so each offset is checked against its own message alone.
    rig.prompt.inner.clear();
    EXPECT_FALSE(build(txtest::zoneDefaults("txrvkex"))) << offset;
    EXPECT_EQ(rig.prompt.texts(), QStringList{QStringLiteral("Несоответствие размера файла RVK_Ex.tsk")});
    EXPECT_FALSE(rig.link.keyReadingAttached());
  }
}

TEST_F(ZoneImage, BadKeyIsRefusedAndKeyReadingStartsAgain) {
  const QString family02 = tx::keyTextOfRom(tx::sim::keyRom(0x02, {1, 2, 3, 4, 5, 6}));
  QString badCrc = txtest::keyText({1, 2, 3, 4, 5, 6});
  // The text begins with the CRC byte, so changing its second character breaks the check.
  badCrc[1] = badCrc[1] == u'0' ? u'1' : u'0';
  // A wrong family, a bad CRC and non-hex text each get the same message after a valid first key.
  // Key reading is started again on both the link and the box.
  for (const QString& key : {family02, badCrc, QStringLiteral("XYZ")}) {
    tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
    p.keys = {txtest::keyText({9, 9, 9, 9, 9, 9}), key};
    rig.prompt.inner.clear();
    EXPECT_FALSE(build(p));
    EXPECT_EQ(rig.prompt.texts(), QStringList{QStringLiteral("Ошибка в коде ключа")});
    EXPECT_TRUE(rig.link.keyReadingAttached());
    EXPECT_TRUE(rig.box.keyReading());
  }
}

TEST_F(ZoneImage, SaveToFileWritesTheFirstLBytes) {
  tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
  p.objectNumber = 1234;
  p.keys = {txtest::keyText({1, 2, 3, 4, 5, 6})};
  const auto image = build(p);
  ASSERT_TRUE(image);
  // The file name is the prefix plus the object number, with a .tsk extension.
  const QString path = tx::defaultImageFileName(dir.path(), "RVKEx", p.objectNumber);
  EXPECT_EQ(QDir(dir.path()).relativeFilePath(path), QStringLiteral("RVKEx1234.tsk"));
  const suite::Result<void> saved = tx::saveImageFile(path, *image);
  ASSERT_TRUE(saved) << saved.message().toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray written = f.readAll();
  // Only the used length is written: the template plus one seven-byte key, not the whole 4096-byte
  // buffer.
  EXPECT_EQ(written.size(), 2371 + 7);
  EXPECT_EQ(written, QByteArray(reinterpret_cast<const char*>(image->bytes().data()), image->length()));
  // A path in a missing directory fails with a message instead of writing.
  const suite::Result<void> refused = tx::saveImageFile(dir.filePath(QStringLiteral("no/such/dir/x.tsk")), *image);
  EXPECT_FALSE(refused);
  EXPECT_TRUE(refused.message().startsWith(QStringLiteral("Не удалось записать файл")));
}

}  // namespace
