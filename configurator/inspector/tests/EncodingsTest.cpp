#include "Encodings.h"
#include "ItemLists.h"
#include "RefusalTexts.h"

#include "InspectorTestSupport.h"

namespace quellor {
namespace {

const QStringList kTwo = {QStringLiteral("Нет"), QStringLiteral("Да")};

TEST(Encodings, BitChoiceShowsTheItemOfTheBitAndStoresByItsComparedItem) {
  using S = BitChoice::Store;
  struct Case {
    BitChoice e;
    std::uint8_t before;
    const char* value;
    std::uint8_t after;
  };
  const Case cases[] = {
      {{0, 2, kTwo, S::FirstClears}, 0x00, "Да", 0x04},        {{0, 2, kTwo, S::FirstClears}, 0xFF, "Нет", 0xFB},
      {{0, 2, kTwo, S::FirstClears}, 0x00, "да", 0x04},  // not the compared item: counts as the other
      {{0, 2, kTwo, S::SecondSets}, 0xFF, "да", 0xFB},         {{0, 2, kTwo, S::SecondSets}, 0x00, "Да", 0x04},
      {{0, 0, kTwo, S::SecondSets, true}, 0xF0, "Да", 0x01},  // the whole byte
      {{0, 0, kTwo, S::FirstClears, true}, 0xF1, "Нет", 0x00},
  };
  for (const Case& c : cases) {
    Bytes bytes{c.before};
    EXPECT_TRUE(c.e.write(bytes, QString::fromUtf8(c.value)).accepted);
    EXPECT_EQ(bytes[0], c.after) << c.value << " on " << int(c.before);
    EXPECT_EQ(c.e.show(bytes), kTwo[c.e.wholeByte ? (bytes[0] & 1) : (bytes[0] >> c.e.bit) & 1]);
  }
}

TEST(Encodings, BitCheckTakesOnlyOneAndZero) {
  const BitCheck e{1, 7};
  Bytes bytes{0xAA, 0x00};
  EXPECT_EQ(e.show(bytes), QStringLiteral("0"));
  EXPECT_TRUE(e.write(bytes, QStringLiteral("1")).accepted);
  EXPECT_EQ(bytes, (Bytes{0xAA, 0x80}));
  EXPECT_EQ(e.show(bytes), QStringLiteral("1"));
  EXPECT_TRUE(e.write(bytes, QStringLiteral("2")).accepted);  // any other text changes nothing
  EXPECT_EQ(bytes, (Bytes{0xAA, 0x80}));
  EXPECT_TRUE(e.write(bytes, QStringLiteral("0")).accepted);
  EXPECT_EQ(bytes, (Bytes{0xAA, 0x00}));
}

TEST(Encodings, IndexedChoiceMapsTheNoneTextToZeroAndNumbersToThemselves) {
  const IndexedChoice e{0, leadThenNumbers(QStringLiteral("Нет задержки"), 255)};
  Bytes bytes{35};
  EXPECT_EQ(e.show(bytes), QStringLiteral("35"));
  EXPECT_TRUE(e.write(bytes, QStringLiteral("Нет задержки")).accepted);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(e.show(bytes), QStringLiteral("Нет задержки"));
  EXPECT_TRUE(e.write(bytes, QStringLiteral("255")).accepted);
  EXPECT_EQ(bytes[0], 255);
  for (const char* bad : {"256", "-1", "нет задержки", ""}) {
    const SetResult r = e.write(bytes, QString::fromUtf8(bad));
    EXPECT_FALSE(r.accepted) << bad;
    EXPECT_EQ(r.refusal, refusal::wrongForm()) << bad;
    EXPECT_EQ(bytes[0], 255) << bad;
  }
}

TEST(Encodings, NumberChoiceShowsAnyByteAndChecksItsRangeWhereAsked) {
  const NumberChoice checked{0, 1, 30, true};
  const NumberChoice unchecked{0, 1, 60};
  Bytes bytes{0};
  EXPECT_EQ(checked.show(bytes), QStringLiteral("0"));
  EXPECT_EQ(checked.items(), numberItems(1, 30));
  struct Case {
    const NumberChoice* e;
    const char* value;
    bool accepted;
    QString refusal;
  };
  const Case cases[] = {
      {&checked, "30", true, {}},
      {&checked, "1", true, {}},
      {&checked, "31", false, refusal::outOfRange(1, 30)},
      {&checked, "0", false, refusal::outOfRange(1, 30)},
      {&checked, "x", false, refusal::wrongForm()},
      {&unchecked, "200", true, {}},
      {&unchecked, "256", false, refusal::wrongForm()},
  };
  for (const Case& c : cases) {
    bytes[0] = 7;
    const SetResult r = c.e->write(bytes, QString::fromUtf8(c.value));
    EXPECT_EQ(r.accepted, c.accepted) << c.value;
    EXPECT_EQ(r.refusal, c.refusal) << c.value;
    EXPECT_EQ(bytes[0], c.accepted ? decimalValue(QString::fromUtf8(c.value)).value() : 7) << c.value;
  }
}

TEST(Encodings, NumberWithSpecialItemShowsTheSpecialItemOutsideItsNumbers) {
  const NumberWithSpecial e{0, leadThenNumbers(QStringLiteral("Автономный"), 31), 255};
  const std::pair<std::uint8_t, const char*> shown[] = {
      {1, "1"}, {31, "31"}, {0, "Автономный"}, {32, "Автономный"}, {255, "Автономный"}};
  for (const auto& [byte, text] : shown) EXPECT_EQ(e.show(Bytes{byte}), QString::fromUtf8(text)) << int(byte);
  Bytes bytes{5};
  EXPECT_TRUE(e.write(bytes, QStringLiteral("Автономный")).accepted);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_TRUE(e.write(bytes, QStringLiteral("12")).accepted);
  EXPECT_EQ(bytes[0], 12);
}

TEST(Encodings, PresenceCheckStoresItsOwnCodeAndShowsAnyNonzeroByteAsChecked) {
  const PresenceCheck e{0, 5};
  for (std::uint8_t byte : {1, 5, 200}) EXPECT_EQ(e.show(Bytes{byte}), QStringLiteral("1"));
  EXPECT_EQ(e.show(Bytes{0}), QStringLiteral("0"));
  Bytes bytes{0};
  EXPECT_TRUE(e.write(bytes, QStringLiteral("1")).accepted);
  EXPECT_EQ(bytes[0], 5);
  EXPECT_FALSE(e.write(bytes, QStringLiteral("2")).accepted);
  EXPECT_EQ(bytes[0], 5);
  EXPECT_TRUE(e.write(bytes, QStringLiteral("0")).accepted);
  EXPECT_EQ(bytes[0], 0);
}

// Made-up encodings of a family's own, one of each shape the engine takes:
// a high-nibble pick with an items() function, a pick whose items are a
// member, and a check row on bit 7 that says it is one.
struct HighNibble {
  std::uint16_t address;
  QStringList items() const { return numberItems(0, 15); }
  QString show(const Bytes& bytes) const { return QString::number(byteAt(bytes, address) >> 4); }
  SetResult write(Bytes& bytes, const QString& value) const {
    const std::optional<int> n = decimalValue(value);
    if (!n || *n < 0 || *n > 15) return SetResult::refused(refusal::wrongForm());
    byteAt(bytes, address) = static_cast<std::uint8_t>((*n << 4) | (byteAt(bytes, address) & 0x0F));
    return SetResult::ok();
  }
};
struct NamedCodes {
  std::uint16_t address;
  QStringList items;
  QString show(const Bytes& bytes) const { return items.value(byteAt(bytes, address)); }
  SetResult write(Bytes& bytes, const QString& value) const {
    const qsizetype i = items.indexOf(value);
    if (i < 0) return SetResult::refused(refusal::wrongForm());
    byteAt(bytes, address) = static_cast<std::uint8_t>(i);
    return SetResult::ok();
  }
};
struct TopBitCheck {
  std::uint16_t address;
  bool isCheck() const { return true; }
  QString show(const Bytes& bytes) const {
    return (byteAt(bytes, address) & 0x80) ? QStringLiteral("1") : QStringLiteral("0");
  }
  SetResult write(Bytes& bytes, const QString& value) const {
    byteAt(bytes, address) = static_cast<std::uint8_t>(value == QLatin1String("1") ? byteAt(bytes, address) | 0x80
                                                                                    : byteAt(bytes, address) & 0x7F);
    return SetResult::ok();
  }
};

// A family's own encoding held in an Encoding answers the engine's questions
// (check or pick, items, shown text, store) through its own members.
TEST(Encodings, AFamilysOwnEncodingIsShownStoredAndListedThroughItsOwnMembers) {
  const QStringList codes = {QStringLiteral("Нет"), QStringLiteral("Да"), QStringLiteral("Авто")};
  struct Case {
    Encoding e;
    bool check;
    QStringList items;
    std::uint8_t before;
    const char* shown;
    const char* value;
    bool accepted;
    std::uint8_t after;
  };
  const Case cases[] = {
      {HighNibble{1}, false, numberItems(0, 15), 0x3A, "3", "12", true, 0xCA},
      {HighNibble{1}, false, numberItems(0, 15), 0x3A, "3", "16", false, 0x3A},
      {NamedCodes{1, codes}, false, codes, 0x02, "Авто", "Да", true, 0x01},
      {NamedCodes{1, codes}, false, codes, 0x02, "Авто", "да", false, 0x02},
      {TopBitCheck{1}, true, {}, 0x05, "0", "1", true, 0x85},
      {TopBitCheck{1}, true, {}, 0x85, "1", "0", true, 0x05},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(std::holds_alternative<FamilyEncoding>(c.e));
    Bytes bytes{0xEE, c.before};
    EXPECT_EQ(isCheck(c.e), c.check) << c.value;
    EXPECT_EQ(itemsOf(c.e), c.items) << c.value;
    EXPECT_EQ(show(c.e, bytes), QString::fromUtf8(c.shown)) << c.value;
    EXPECT_EQ(write(c.e, bytes, QString::fromUtf8(c.value)).accepted, c.accepted) << c.value;
    EXPECT_EQ(bytes, (Bytes{0xEE, c.after})) << c.value;
  }
  // Copies share the one description.
  const Encoding copy = cases[2].e;
  Bytes bytes{0, 0};
  EXPECT_EQ(show(copy, bytes), codes[0]);
}

}  // namespace
}  // namespace quellor
