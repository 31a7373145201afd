// The zone-input form's rules without a window: the zone 1 delay rule, the
// checks before a write, the key list, the keyboard code and "Восст." with
// the handlers of the controls.
#include "Crc8.h"
#include "KeyCode.h"
#include "ZoneParameters.h"
#include "TSimpleIniFile.h"
#include "ZoneSettings.h"
#include "KeyList.h"
#include "KeyboardCode.h"
#include "ZoneChecks.h"
#include "ZoneFormProfile.h"
#include "ZoneOneDelay.h"
#include "ZoneProgramModel.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The event index the txrvkex delay rule puts on zone 1. It equals that program's delayedEntry,
// 218, in the facts table.
constexpr int kDelayed = 218;

// One row of the delay-change table. The inputs are the arm and disarm delays and the NC1 box. The
// expected results are the zone 1 events and whether the siren boxes end up shown.
struct DelayCase {
  const char* name;
  int arm, disarm;
  bool nc1;
  int closing, opening;  // zone 1 events afterwards
  bool sirensShown;
};

// Trace of the second row: arm delay 2 with NC1 checked moves the alarm to opening (218) and
// clears closing. The sirens are hidden and unchecked. With no delay, as in the first row, the
// events 5 and 98 and both checked sirens stay as set.
TEST(ZoneOneDelayRule, ArmDlyChangeFollowsNc1AndClearsTheSirens) {
  const DelayCase cases[] = {
      {"no delay leaves the events and shows the sirens", 0, 0, true, 5, 98, true},
      {"arming delay, normally closed: alarm on opening", 2, 0, true, 0, kDelayed, false},
      {"arming delay, normally open: alarm on closing", 2, 0, false, kDelayed, 0, false},
      {"disarming delay alone is a delay too", 0, 500, true, 0, kDelayed, false},
  };
  for (const DelayCase& c : cases) {
    // Fresh defaults on every row, so one row's changes cannot carry into the next.
    tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
    // Both edges start with an event and a checked siren, so the test can tell a cleared edge from
    // a kept one.
    p.closing(1) = {5, true};
    p.opening(1) = {98, true};
    p.armDelay = c.arm;
    p.disarmDelay = c.disarm;
    p.normallyClosedZone(1) = c.nc1;
    // The return value says whether the zone 1 siren boxes are shown. The rule comes from the
    // txrvkex form profile, not from the test.
    const bool shown = tx::applyDelayChange(p, txtest::zoneForm("txrvkex").delayRule);
    EXPECT_EQ(p.closing(1).event, c.closing) << c.name;
    EXPECT_EQ(p.opening(1).event, c.opening) << c.name;
    EXPECT_EQ(shown, c.sirensShown) << c.name;
    // Hidden siren boxes are unchecked too; shown ones keep their state.
    EXPECT_EQ(p.closing(1).siren, c.sirensShown) << c.name;
    EXPECT_EQ(p.opening(1).siren, c.sirensShown) << c.name;
  }
}

// With a hand-built rule whose alarm event is 122, NC1 unchecked puts the alarm on closing. The
// CheckAlarmEdge policy keeps that edge's siren checked and clears the opening. The call still
// reports the sirens as shown.
TEST(ZoneOneDelayRule, TheAlarmEdgePolicyKeepsOneSirenOn) {
  tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
  p.armDelay = 16;
  p.normallyClosedZone(1) = false;
  const tx::ZoneOneDelayRule rule{122, tx::ZoneOneSirens::CheckAlarmEdge};
  EXPECT_TRUE(tx::applyDelayChange(p, rule));
  EXPECT_EQ(p.closing(1).event, 122);
  EXPECT_TRUE(p.closing(1).siren);
  EXPECT_EQ(p.opening(1).event, 0);
  EXPECT_FALSE(p.opening(1).siren);
}

// One list change on zone 1: the delay, which edge's list changed, the picked index, the expected
// applied and warning flags, and the resulting events and NC1 state.
struct ListCase {
  const char* name;
  int arm;
  tx::ZoneEdge edge;
  int index;
  bool applied, warn;
  int closing, opening;
  bool nc1;
};

// Trace of the third row: delay 2, closing list set to 7. The change applies and warns, closing
// snaps to 218, opening is cleared and NC1 becomes unchecked. With the opening list instead, as in
// the fifth row, NC1 ends checked. Index 0 or no delay leave the pick as it is.
TEST(ZoneOneDelayRule, ChangingAZoneOneListWithADelaySnapsBackToTheDelayedAlarm) {
  using E = tx::ZoneEdge;
  const ListCase cases[] = {
      {"no delay: nothing", 0, E::Closing, 7, false, false, 7, 98, true},
      {"index 0: nothing", 2, E::Closing, 0, false, false, 0, 98, true},
      {"closing, another event: warning", 2, E::Closing, 7, true, true, kDelayed, 0, false},
      {"closing, the delayed alarm itself: no warning", 2, E::Closing, kDelayed, true, false, kDelayed, 0, false},
      {"opening, another event: warning, NC1 checked", 2, E::Opening, 99, true, true, 0, kDelayed, true},
  };
  for (const ListCase& c : cases) {
    tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
    p.armDelay = c.arm;
    (c.edge == E::Closing ? p.closing(1) : p.opening(1)).event = c.index;  // what the user picked
    const tx::ZoneOneListResult r = tx::applyZoneOneListChange(p, c.edge, c.index, txtest::zoneForm("txrvkex").delayRule);
    EXPECT_EQ(r.applied, c.applied) << c.name;
    EXPECT_EQ(r.warn, c.warn) << c.name;
    EXPECT_EQ(p.closing(1).event, c.closing) << c.name;
    EXPECT_EQ(p.opening(1).event, c.opening) << c.name;
    EXPECT_EQ(p.normallyClosedZone(1), c.nc1) << c.name;
  }
  // The warning text is checked once here, so the rows only need a flag.
  EXPECT_EQ(tx::delayedZoneWarning(), QStringLiteral("Зона с задержкой!"));
}

// zoneWriteCheck returns the message of the first failing check, or nothing when every check
// passes. The rows pin the order: a zero period is reported even when the keys are missing too.
TEST(ZoneChecks, EachCheckInItsOrder) {
  // The baseline needs one key, because defaults without keys fail the key-reader check.
  const QString key = txtest::keyText({1, 2, 3, 4, 5, 6});
  struct Case {
    const char* name;
    std::function<void(tx::ZoneParameters&)> edit;
    const char16_t* message;  // nullptr: passes
  };
  const Case cases[] = {
      {"defaults with a key pass", [](tx::ZoneParameters&) {}, nullptr},
      {"zero autotest period", [](auto& p) { p.autotestHours = 0; }, u"Установите ненулевой период тестового сигнала"},
      {"period check comes before the key check",
       [](auto& p) { p.autotestHours = 0, p.keys.clear(); }, u"Установите ненулевой период тестового сигнала"},
      {"zero hours with minutes is a period", [](auto& p) { p.autotestHours = 0, p.autotestMinutes = 1; }, nullptr},
      {"no keys with the key reader", [](auto& p) { p.keys.clear(); }, u"Не введены ключи постановки-снятия"},
      {"no keys with the key contact", [](auto& p) { p.keys.clear(), p.keyContact = true; }, nullptr},
      {"delay with both zone 1 events",
       [](auto& p) { p.armDelay = 2, p.closing(1).event = 5; }, u"Ошибка: восстановление зоны с задержкой"},
      {"both events without a delay", [](auto& p) { p.closing(1).event = 5; }, nullptr},
      {"delay with every zone 24-hour",
       [](auto& p) {
         // A disarm delay makes the 24-hour check apply. Zone 1 is left off the 24-hour list and
         // the check still fails, so zone 1 does not count as a zone with arming here.
         p.disarmDelay = 4;
         p.allDay.fill(true);
         p.allDayZone(1) = false;
       },
       u"Ошибка: нет зон с постановкой/снятием"},
      {"delay with one ordinary zone", [](auto& p) { p.disarmDelay = 4; }, nullptr},
  };
  for (const Case& c : cases) {
    tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
    p.keys = {key};
    c.edit(p);
    // An empty optional means the parameters may be written.
    const std::optional<QString> got = tx::zoneWriteCheck(p, 16);
    if (c.message)
      EXPECT_EQ(got, QString::fromUtf16(c.message)) << c.name;
    else
      EXPECT_FALSE(got) << c.name << ": " << got.value_or(QString()).toStdString();
  }
}

// When the list is full, a new key drops the oldest so the size stays 16. A duplicate is not
// added, and its index is returned as the selection.
TEST(KeyList, DuplicateSelectsAndTheSeventeenthPushesTheFirstOut) {
  QStringList keys;
  // Sixteen distinct keys that differ only in the first serial byte; each one is a plain add with
  // no selection.
  for (int k = 0; k < 16; ++k) {
    const tx::KeyAddResult r = tx::addKeyToList(keys, txtest::keyText({static_cast<std::uint8_t>(k), 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.title, QStringLiteral("Ключи"));
    EXPECT_EQ(r.selected, -1);
  }
  ASSERT_EQ(keys.size(), 16);
  const QString third = keys[2];
  // Re-adding the third key leaves the list unchanged and selects index 2.
  tx::KeyAddResult r = tx::addKeyToList(keys, third);
  EXPECT_EQ(r.title, QStringLiteral("Этот ключ есть в списке"));
  EXPECT_EQ(r.selected, 2);
  EXPECT_EQ(keys.size(), 16);

  const QString first = keys.front(), second = keys[1];
  // A new key on a full list: the old first is gone, the old second becomes first, and the new key
  // goes last.
  const QString seventeenth = txtest::keyText({0xAA, 0xBB, 0, 0, 0, 0});
  r = tx::addKeyToList(keys, seventeenth);
  EXPECT_EQ(r.title, QStringLiteral("Первый ключ удален"));
  EXPECT_EQ(keys.size(), 16);
  EXPECT_EQ(keys.front(), second);
  EXPECT_EQ(keys.back(), seventeenth);
  EXPECT_FALSE(keys.contains(first));
}

// Four digits become a family 0x01 key whose serial holds the digits' character codes and then two
// zero bytes. The text runs from the CRC byte down to the family byte. For "5860" that gives the
// CRC, then "0000", "30363835", "01".
TEST(KeyboardCode, DigitsBecomeAFamilyOneKeyWithTheDigitCharacters) {
  const std::optional<QString> text = tx::keyboardCodeKeyText(QStringLiteral("5860"));
  ASSERT_TRUE(text);
  // Serial bytes '5' '8' '6' '0' 00 00, shown from the last to the first.
  const std::uint8_t bytes[] = {0x01, 0x35, 0x38, 0x36, 0x30, 0x00, 0x00};
  // The expected CRC as two upper-case hex digits, zero-padded, over the seven bytes of family
  // plus serial.
  const QString crc = QStringLiteral("%1").arg(tx::crc8(bytes, 7), 2, 16, QLatin1Char('0')).toUpper();
  EXPECT_EQ(*text, crc + QStringLiteral("00003036383501"));
  // It is a valid key for the image builder, and shows its digits back.
  EXPECT_TRUE(tx::parseKeyText(*text));
  EXPECT_EQ(tx::keyboardCodeOfKeyText(*text), QStringLiteral("5860"));
  // "0097" checks that leading zeros survive the round trip.
  EXPECT_EQ(tx::keyboardCodeOfKeyText(*tx::keyboardCodeKeyText(QStringLiteral("0097"))), QStringLiteral("0097"));
}

TEST(KeyboardCode, FormatErrors) {
  // Only exactly four ASCII digits are accepted. Letters, three or five digits, empty text, a
  // leading space, full-width digits and punctuation are all refused.
  for (const char16_t* bad : {u"58a0", u"586", u"58600", u"", u" 586", u"５８６０", u"58-0"})
    EXPECT_FALSE(tx::keyboardCodeKeyText(QString::fromUtf16(bad))) << QString::fromUtf16(bad).toStdString();
  EXPECT_EQ(tx::keyboardCodeFormatError(), QStringLiteral("Ошибка в формате кода ключа"));
}

TEST(KeyboardCode, OrdinaryKeysShowNoCode) {
  // A touch-memory key whose serial does not hold four digit characters.
  EXPECT_FALSE(tx::keyboardCodeOfKeyText(txtest::keyText({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC})));
  // The digit 3 must stand at all four places.
  EXPECT_FALSE(tx::keyboardCodeOfKeyText(QStringLiteral("AB00003036384501")));
  // A truncated text gives no code rather than a partial one.
  EXPECT_FALSE(tx::keyboardCodeOfKeyText(QStringLiteral("AB0000303")));
}

// Writes a settings file into a temporary directory and runs the form's restore on a fresh model.
// This shows which control handlers fire and how loaded values are clamped.
class ZoneRestore : public ::testing::Test {
 protected:
  // The bytes go out exactly as given, CRLF line ends included. The ASSERT only leaves this
  // helper, so callers keep going after a failed open.
  void write(const QByteArray& lines) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lines);
  }
  // The name matches txrvkex's settingsFile in the facts table, which is where the restore reads.
  QString path() const { return dir.filePath(QStringLiteral("RVK_Ex.dat")); }
  // "Восст." on a fresh txrvkex form after setUp has set its controls: the
  // values it shows, or why the restore failed.
  suite::Result<tx::ZoneParameters> tryRestore(const std::function<void(tx::ZoneProgramModel&)>& setUp = {}) {
    tx::ZoneProgramModel model(*tx::findTxProgram("txrvkex"));
    if (setUp) setUp(model);
    // A failed read becomes a failed Result carrying the reader's message. On success the model's
    // values after every handler has run are returned.
    const suite::Result<void> restored =
        tx::readSettingsTask(path(), {}, [&](const tx::TSimpleIniFile& ini) { model.restoreObject(ini); });
    if (!restored) return suite::failure(restored.message());
    return model.values();
  }
  // Records a failed restore as a test failure and returns default parameters, so the test body
  // keeps checking.
  tx::ZoneParameters restore(const std::function<void(tx::ZoneProgramModel&)>& setUp = {}) {
    suite::Result<tx::ZoneParameters> restored = tryRestore(setUp);
    EXPECT_TRUE(restored.ok()) << restored.message().toStdString();
    return std::move(restored).value_or(tx::ZoneParameters{});
  }
  // The directory and its files are removed when the fixture is destroyed.
  QTemporaryDir dir;
};

TEST_F(ZoneRestore, HandlersRunForChangedValues) {
  // Event keys go in pairs per zone: Event0/Event1 are zone 1 closing/opening, Event4/Event5 zone
  // 3, Event12/Event13 zone 7. A fresh form reads the [Tx1001] section; [Tx1002] is only read
  // after setObjectNumber(1002), as the last test shows.
  write("[Tx1001]\r\nNC1=1\r\nEvent0=5\r\nEvent1=7\r\nSiren1=1\r\nSiren2=1\r\nArmDly=2\r\n"
        "Event12=40\r\nEvent13=41\r\nEvent4=3\r\nEvent5=4\r\nTwoFrequency=1\r\nDoubler=0\r\n");
  const tx::ZoneParameters p = restore();
  // The delay changed from 0 to 2 after the events came in: zone 1 snaps to
  // the delayed alarm on opening, its sirens are off.
  EXPECT_EQ(p.closing(1).event, 0);
  // The delay handler ran after Event0 and Event1 were loaded, so the saved values 5 and 7 are
  // replaced.
  EXPECT_EQ(p.opening(1).event, kDelayed);
  EXPECT_FALSE(p.closing(1).siren);
  EXPECT_FALSE(p.opening(1).siren);
  // "Двухчастотный" checked clears zone 7; the doubler stayed off, zone 3 keeps its events.
  EXPECT_EQ(p.closing(7).event, 0);
  EXPECT_EQ(p.opening(7).event, 0);
  EXPECT_EQ(p.closing(3).event, 3);
  EXPECT_EQ(p.opening(3).event, 4);
}

TEST_F(ZoneRestore, UnchangedDelayKeepsTheSavedEventsAndValuesAreClampedToTheControls) {
  write("[Tx1001]\r\nArmDly=2\r\nEvent0=5\r\nEvent1=0\r\nTimeTestHour=300\r\nRepeat=0\r\nEvent3=999\r\n");
  // The form already holds the same delay: its handler does not run.
  const tx::ZoneParameters p = restore([](tx::ZoneProgramModel& m) { m.setArmDelay(2); });
  EXPECT_EQ(p.closing(1).event, 5);
  EXPECT_EQ(p.autotestHours, 255);
  EXPECT_EQ(p.repeatCount, 1);
  EXPECT_EQ(p.opening(2).event, 0);
}

TEST_F(ZoneRestore, AnUnknownObjectGivesTheRestoreDefaultsAndABadNumberIsRefused) {
  write("[Tx1002]\r\nTimeTestHour=x\r\n");
  // The fresh form still reads Tx1001, which the file lacks, so the restore defaults apply.
  const tx::ZoneParameters p = restore();
  EXPECT_EQ(p.debounceMs, 150);  // the restore default, not the form's 500
  EXPECT_EQ(p.normallyClosed, (std::array<bool, 16>{}));
  EXPECT_TRUE(p.keys.isEmpty());
  // Now the section is found, and a non-numeric TimeTestHour fails the whole restore with a
  // message naming the key.
  const suite::Result<tx::ZoneParameters> bad = tryRestore([](tx::ZoneProgramModel& m) { m.setObjectNumber(1002); });
  EXPECT_FALSE(bad.ok());
  EXPECT_TRUE(bad.message().contains(QStringLiteral("TimeTestHour"))) << bad.message().toStdString();
}

}  // namespace
