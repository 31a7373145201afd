// The Orvino family's stories that one edit cannot tell: the Apollo option
// with its four timing bytes, the loop-type byte that two loops share, the
// shared output byte, the masked address, and the dependent rows of the
// full panel following their outputs and loops in virtual time.
#include "Devices.h"
#include "Encodings.h"
#include "ModelFields.h"
#include "OrvinoEncodings.h"

#include "InspectorTestSupport.h"
#include "ModelCatalogue.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace quellor {
namespace {

using test::InspectorWorld;

constexpr std::array<std::uint16_t, 4> kTiming = {0x32, 0x34, 0x36, 0x38};
constexpr std::array<std::uint8_t, 4> kApollo = {0xF0, 0x56, 0x2A, 0x0C};

struct Orvino : ::testing::Test {
  InspectorWorld world;
  std::unique_ptr<TDevices> device;

  // Opens a configuration file of the model with these lines (after the
  // "Type" line; "[MEMORY]" and its keys included where wanted).
  void open(ModelId id, const QByteArray& lines) {
    const QString file = world.path(QStringLiteral("o.tlc"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[DEVICES]\r\nType=" + QByteArray(modelInfo(id).className) + "\r\n" + lines);
    f.close();
    device = world.device(id, file);
    world.load(id, *device);
  }
  void fresh(ModelId id) {
    device = world.device(id);
    world.load(id, *device);
  }
  // Saves the configuration and opens it again.
  void reopen(ModelId id) {
    device->FileName = world.path(QStringLiteral("saved.tlc"));
    ASSERT_EQ(device->SaveConfiguration(), 0);
    device = world.device(id, device->FileName);
    world.load(id, *device);
  }
  int byte(std::uint16_t address) const { return device->Image.rom.at(address); }
  std::array<std::uint8_t, 4> timing() const {
    std::array<std::uint8_t, 4> t{};
    for (std::size_t i = 0; i < 4; ++i) t[i] = device->Image.rom.at(kTiming[i]);
    return t;
  }
  EditResult edit(const char* row, const char* value) {
    return world.host.edit(QString::fromLatin1(row), QString::fromUtf8(value));
  }
  void expectAccepted(const char* row, const char* value) {
    const EditResult r = edit(row, value);
    EXPECT_EQ(r.status, EditStatus::Accepted) << row << '=' << value << ' ' << r.refusal;
  }
  bool disabled(const char* row) { return world.row(QString::fromLatin1(row)).disabledLook(); }
  TOrvino& panel() { return static_cast<TOrvino&>(*device); }
};

TEST_F(Orvino, ApolloFromTheFileSetsItsTimingAndUncheckingBringsTheFactoryBytesBack) {
  fresh(ModelId::Orvino);
  const std::array<std::uint8_t, 4> factory = timing();
  ASSERT_NE(factory, kApollo);
  EXPECT_EQ(world.text(QStringLiteral("DetectorsApollo")), QStringLiteral("0"));

  // Any nonzero value counts as on; 256 is not cut to a byte of 0.
  for (const char* stored : {"1", "7", "256", "-1"}) {
    open(ModelId::Orvino, QByteArray("DetectorsApollo=") + stored + "\r\n");
    EXPECT_EQ(world.text(QStringLiteral("DetectorsApollo")), QStringLiteral("1")) << stored;
    EXPECT_EQ(timing(), kApollo) << stored;
    EXPECT_EQ(panel().FactoryWords, factory) << stored;
    EXPECT_EQ(panel().DetectorsApollo, 1) << stored;
  }
  expectAccepted("DetectorsApollo", "0");
  EXPECT_EQ(timing(), factory);
  EXPECT_EQ(panel().DetectorsApollo, 0);

  // Timing bytes that a file of another program holds are the ones kept
  // while the option is off; the factory bytes come back on unchecking.
  open(ModelId::Orvino, "[MEMORY]\r\n$0019*2=1\r\n$001A*2=2\r\n$001B*2=3\r\n$001C*2=4\r\n");
  EXPECT_EQ(timing(), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  expectAccepted("DetectorsApollo", "1");
  EXPECT_EQ(timing(), kApollo);
  expectAccepted("DetectorsApollo", "0");
  EXPECT_EQ(timing(), factory);

  // The key is saved and read back.
  expectAccepted("DetectorsApollo", "1");
  reopen(ModelId::Orvino);
  EXPECT_EQ(world.text(QStringLiteral("DetectorsApollo")), QStringLiteral("1"));
  EXPECT_EQ(timing(), kApollo);
}

TEST_F(Orvino, TheOtherModelsNeitherReadNorApplyTheApolloOption) {
  for (ModelId id : {ModelId::Orvino34, ModelId::OrvinoTech}) {
    fresh(id);
    const std::array<std::uint8_t, 4> factory = timing();
    open(id, "DetectorsApollo=1\r\n[MEMORY]\r\n$0019*2=1\r\n");
    EXPECT_EQ(timing(), factory) << modelInfo(id).className;
    EXPECT_EQ(world.host.inspector()->find(QStringLiteral("DetectorsApollo")), nullptr);
  }
}

TEST_F(Orvino, EachLoopOwnsItsFourBitsOfTheSharedTypeByte) {
  // Loop 1's bits form 0x10, which no item has; loop 2's form 0x00.
  open(ModelId::Orvino, "[MEMORY]\r\n$002B*2=16\r\n");
  EXPECT_EQ(world.text(QStringLiteral("Type_sl1")), QString());
  EXPECT_EQ(world.text(QStringLiteral("Type_sl2")), QStringLiteral("Охранный"));

  // 0x11 for loop 2 lands in bits 1 and 5; loop 1's unlisted pattern stays.
  expectAccepted("Type_sl2", "Комбинированный пожарный");
  EXPECT_EQ(byte(0x56), 0x32);
  EXPECT_EQ(world.text(QStringLiteral("Type_sl1")), QString());
  expectAccepted("Type_sl1", "Тревожно-пожарный активный");
  EXPECT_EQ(byte(0x56), 0x45 | 0x22);
  expectAccepted("Type_sl2", "Охранный");
  EXPECT_EQ(byte(0x56), 0x45);

  // Every model: each item of loop 1 leaves loop 2's bits alone, and a text
  // outside the list stores the model's fallback pattern.
  struct Case {
    ModelId model;
    const char* other;  // what a text outside the list shows afterwards
  };
  for (const Case& c : {Case{ModelId::Orvino, "Охранный"}, Case{ModelId::Orvino34, "Пожарный активный"},
                        Case{ModelId::OrvinoTech, "Пожарный активный"}}) {
    fresh(c.model);
    const int loop2 = byte(0x56) & 0xAA;
    for (const QString& item : world.row(QStringLiteral("Type_sl1")).items()) {
      ASSERT_EQ(world.host.edit(QStringLiteral("Type_sl1"), item).status, EditStatus::Accepted);
      EXPECT_EQ(byte(0x56) & 0xAA, loop2) << item;
    }
    EXPECT_TRUE(world.builder(c.model)
                    .SetParameter(QStringLiteral("Type_sl1"), QStringLiteral("Другой"), *device, world.host)
                    .accepted);
    reopen(c.model);
    EXPECT_EQ(world.text(QStringLiteral("Type_sl1")), QString::fromUtf8(c.other)) << modelInfo(c.model).className;
    EXPECT_EQ(byte(0x56) & 0xAA, loop2);
  }
}

// Every byte value, both loops: the loop shows the item of its own four
// bits (bits n-1, n+1, n+3, n+5 read as bits 0, 2, 4, 6) or nothing, and
// storing an item changes exactly those four bits.
TEST(OrvinoLoopPattern, EachLoopReadsAndWritesOnlyItsOwnFourBits) {
  const QStringList items = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  const std::vector<std::uint8_t> patterns = {0x00, 0x11, 0x45};
  for (int loop = 1; loop <= 2; ++loop) {
    const LoopPattern e{0, loop, items, patterns, 0x11};
    const std::uint8_t own = loop == 1 ? 0x55 : 0xAA;
    for (int value = 0; value < 256; ++value) {
      Bytes bytes = {static_cast<std::uint8_t>(value)};
      int bits = 0;  // the loop's bits gathered into bits 0, 2, 4, 6
      for (int k = 0; k < 4; ++k)
        if (value & (1 << (loop - 1 + 2 * k))) bits |= 1 << (2 * k);
      const auto index = std::find(patterns.begin(), patterns.end(), bits) - patterns.begin();
      EXPECT_EQ(e.show(bytes), items.value(index)) << loop << ' ' << value;
      for (qsizetype i = 0; i <= items.size(); ++i) {
        Bytes written = bytes;
        ASSERT_TRUE(e.write(written, i < items.size() ? items[i] : QStringLiteral("x")).accepted);
        EXPECT_EQ(written[0] & ~own, value & ~own) << loop << ' ' << value;  // the other loop's bits
        EXPECT_EQ(e.show(written), items.value(i < items.size() ? i : 1)) << loop << ' ' << value << ' ' << i;
      }
    }
  }
}

TEST_F(Orvino, TheAddressShowsItsLowFiveBitsAndTakesOnlyOneOrTwoDigitsFrom1To31) {
  open(ModelId::Orvino, "[MEMORY]\r\n$0018*2=37\r\n");
  EXPECT_EQ(world.text(QStringLiteral("Addr")), QStringLiteral("5"));
  expectAccepted("Addr", "5");
  EXPECT_EQ(byte(0x30), 0x05);
  open(ModelId::Orvino34, "[MEMORY]\r\n$0018*2=32\r\n");
  EXPECT_EQ(world.text(QStringLiteral("Addr")), QStringLiteral("1"));
  // Values a script may send; none of them is stored.
  for (const char* value : {"0", "32", "+5", "005", "abc", "", "1 2"}) {
    const auto r = world.builder(ModelId::Orvino34).SetParameter(QStringLiteral("Addr"), QString::fromUtf8(value),
                                                                 *device, world.host);
    EXPECT_FALSE(r.accepted) << value;
    EXPECT_EQ(byte(0x30), 32) << value;
  }
  EXPECT_TRUE(world.builder(ModelId::Orvino34).SetParameter(QStringLiteral("Addr"), QStringLiteral(" 31 "), *device,
                                                            world.host).accepted);
  EXPECT_EQ(byte(0x30), 31);
}

TEST_F(Orvino, TheLockModeWritesItsWholeByteAndTheOutput2ByteKeepsWhatIsNotItsOwn) {
  open(ModelId::Orvino, "[MEMORY]\r\n$003F*2=242\r\n$003B*2=240\r\n");
  EXPECT_EQ(world.text(QStringLiteral("Upravout2")), QStringLiteral("Электромагнитный замок"));
  EXPECT_EQ(world.text(QStringLiteral("Naznout2")), QStringLiteral("Программируется на события"));
  world.settle();
  expectAccepted("Naznout2", "Электромагнитный замок или задвижка");
  EXPECT_EQ(byte(0x76), 0xF1);
  world.settle();  // the lock's rows become editable
  expectAccepted("Upravout2", "Электромагнитная задвижка");
  EXPECT_EQ(byte(0x7E), 0x01);
  expectAccepted("Upravout2", "Электромагнитный замок");
  EXPECT_EQ(byte(0x7E), 0x00);
  expectAccepted("OpenLockFire", "1");
  EXPECT_EQ(byte(0x76), 0xF3);
  expectAccepted("Naznout2", "Программируется на события");
  EXPECT_EQ(byte(0x76), 0xF2);
  world.settle();
  EXPECT_TRUE(disabled("OpenLockFire"));
  EXPECT_EQ(world.builder(ModelId::Orvino)
                .SetParameter(QStringLiteral("OpenLockFire"), QStringLiteral("0"), *device, world.host)
                .accepted,
            true);
  EXPECT_EQ(byte(0x76), 0xF0);
}

TEST_F(Orvino, OutputAndLoopRowsFollowTheirRowsOneIntervalAfterTheEdit) {
  fresh(ModelId::Orvino);
  // Nothing changes before the refresh armed by the load is due.
  EXPECT_FALSE(disabled("Nachsost1"));
  world.clock.advance(99);
  EXPECT_FALSE(world.host.runRefreshIfDue(world.clock.now));
  world.clock.advance(1);
  EXPECT_TRUE(world.host.runRefreshIfDue(world.clock.now));
  // The factory panel: output 1 drives the siren, output 2 works on
  // events, loop 1 is a security loop and loop 2 an active fire loop.
  for (const char* row : {"Nachsost1", "Acttrv1_sl2", "Acttamper1", "Upravout2", "Dlitzam", "OpenLockFire",
                          "Replay_sl1", "TimeReadyFire_sl1", "Zadvh_sl2", "Zadpos_sl2", "Tamper_sensor2"})
    EXPECT_TRUE(disabled(row)) << row;
  for (const char* row : {"Sirenasound", "Sirenacount", "Nachsost2", "Acttamper2", "Zadvh_sl1", "Tamper_sensor1",
                          "Replay_sl2", "TimeResetFire"})
    EXPECT_FALSE(disabled(row)) << row;

  // Two edits within one interval: one refresh, one interval after the first.
  expectAccepted("Naznout1", "Программируется на события");
  world.clock.advance(50);
  expectAccepted("Type_sl1", "Пожарный активный");
  world.clock.advance(49);
  EXPECT_FALSE(world.host.runRefreshIfDue(world.clock.now));
  EXPECT_TRUE(disabled("Nachsost1"));
  const int runs = world.host.refreshRuns();
  world.clock.advance(1);
  EXPECT_TRUE(world.host.runRefreshIfDue(world.clock.now));
  EXPECT_EQ(world.host.refreshRuns(), runs + 1);
  for (const char* row : {"Sirenasound", "Sirenacount", "Zadvh_sl1", "Zadpos_sl1", "Tamper_sensor1"})
    EXPECT_TRUE(disabled(row)) << row;
  for (const char* row : {"Nachsost1", "Acttrv1_sl2", "Acttamper1", "Replay_sl1", "TimeReadyFire_sl1"})
    EXPECT_FALSE(disabled(row)) << row;
  // A disabled row takes no edit until its output changes again.
  EXPECT_EQ(edit("Sirenasound", "5").status, EditStatus::NotEditable);

  // The lock's check arms the refresh too; it is editable while output 1
  // drives the siren and output 2 the lock.
  expectAccepted("Naznout1", "Внешняя сирена");
  expectAccepted("Naznout2", "Электромагнитный замок или задвижка");
  world.settle();
  expectAccepted("OpenLockFire", "1");
  EXPECT_TRUE(world.host.refresh().armed());
}

// Names whose numbers lie outside what the model has (a script may send
// them) are accepted and write nothing, instead of reaching a byte of some
// other parameter.
TEST_F(Orvino, NumbersOutsideTheModelsOutputsAndLoopsWriteNothing) {
  const struct {
    ModelId model;
    const char* row;
    const char* value;
  } cases[] = {
      {ModelId::Orvino, "Acttrv5_sl1", "1"},       {ModelId::Orvino, "Acttrv1_sl3", "1"},
      {ModelId::Orvino, "Actohr0_sl1", "1"},       {ModelId::Orvino, "Zadvkl5", "7"},
      {ModelId::Orvino, "Zadvh_sl3", "7"},         {ModelId::Orvino, "Type_sl3", "Охранный"},
      {ModelId::Orvino, "Naznout3", "Внешняя сирена"},
      {ModelId::Orvino34, "Actposh1_sl3", "1"},    {ModelId::Orvino34, "Nachsost5", "Включен"},
      {ModelId::OrvinoTech, "Actneis1_sl1", "1"},  {ModelId::OrvinoTech, "Acttamper1", "1"},
      {ModelId::OrvinoTech, "TimeReadyFire_sl2", "7"}, {ModelId::OrvinoTech, "Type_sl2", "Пожарный активный"},
  };
  for (const auto& c : cases) {
    fresh(c.model);
    const std::vector<std::uint8_t> before = device->Image.rom;
    const SetResult r = world.builder(c.model).SetParameter(QString::fromLatin1(c.row), QString::fromUtf8(c.value),
                                                            *device, world.host);
    EXPECT_TRUE(r.accepted) << c.row;
    EXPECT_EQ(device->Image.rom, before) << modelInfo(c.model).className << ' ' << c.row;
  }
}

// The fields an edit record keeps beside the image: the Apollo option and
// the four factory words (first word in the low byte) on every Orvino model,
// none on any other; written values read back, names a model lacks change
// nothing.
TEST(OrvinoModelFields, EveryOrvinoModelKeepsItsApolloOptionAndFactoryWordsAndNoOtherModelHasFields) {
  InspectorWorld world;
  for (const ModelInfo& row : modelTable()) {
    const auto device = world.device(row.id);
    const ModelFieldValues written = {{QStringLiteral("DetectorsApollo"), 1},
                                      {QStringLiteral("FactoryWords"), 0x0C2A56F0},
                                      {QStringLiteral("NoSuchField"), 7}};
    writeModelFields(*device, written);
    const ModelFieldValues read = readModelFields(*device);
    if (row.family != Family::Orvino) {
      EXPECT_TRUE(read.empty()) << row.className;
      continue;
    }
    EXPECT_EQ(read, ModelFieldValues(written.begin(), written.begin() + 2)) << row.className;
    const auto& orvino = static_cast<const TOrvino&>(*device);
    EXPECT_EQ(orvino.DetectorsApollo, 1) << row.className;
    EXPECT_EQ(orvino.FactoryWords, kApollo) << row.className;
  }
}

TEST_F(Orvino, TheVariantsArmNoRefresh) {
  for (ModelId id : {ModelId::Orvino34, ModelId::OrvinoTech}) {
    InspectorWorld w;
    auto d = w.device(id);
    w.load(id, *d);
    EXPECT_FALSE(w.host.refresh().armed()) << modelInfo(id).className;
    EXPECT_TRUE(w.window.armedDelays.empty());
    EXPECT_EQ(w.host.edit(QStringLiteral("Type_sl1"), QStringLiteral("Пожарный активный")).status,
              EditStatus::Accepted);
    EXPECT_FALSE(w.host.refresh().armed());
  }
}

}  // namespace
}  // namespace quellor
