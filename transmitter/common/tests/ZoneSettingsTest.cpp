/*
 * Tests the zone settings file of the txrvkex form: saving writes one section per object with
 * every key in table order and the keys scrambled, restoring reads back only that object's section
 * or falls back to defaults, a value that is not a number stops the restore with a message naming
 * the key, and the common section is read with its COM port written back. Every save and restore
 * runs through runSettingsTask on one file in the fixture's temporary directory, with the field
 * list from zoneSettingFields of the same form, so what save writes is exactly what restore reads.
 */
#include "core/Cp1251.h"
#include "ZoneParameters.h"
#include "CommonSettings.h"
#include "KeyScramble.h"
#include "TSimpleIniFile.h"
#include "ZoneSettings.h"

#include "ZoneFormProfile.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ZoneSettings : public ::testing::Test {
 protected:
  // The file sits in the fixture's own temporary directory, so each test starts without it.
  QString path() const { return dir.filePath(QStringLiteral("RVK_Ex.dat")); }
  QByteArray contents() const {
    QFile f(path());
    // A file that cannot be opened reads as empty, so a check on contents fails rather than
    // stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void save(const tx::ZoneParameters& p) {
    // A failed task marks the test failed but lets it go on to its checks.
    EXPECT_TRUE(tx::runSettingsTask(path(), {}, [&](tx::TSimpleIniFile& ini) { tx::saveZoneSettings(ini, tx::zoneSettingFields(txtest::zoneForm("txrvkex")), p); }).ok());
  }
  // The object's values, or why they could not be read.
  suite::Result<tx::ZoneParameters> tryRestore(int object) {
    tx::ZoneParameters p;
    // The object number picks the section that is read: 1001 reads "[Tx1001]", and 31999 reads a
    // section no test writes.
    p.objectNumber = object;
    const suite::Result<void> restored = tx::runSettingsTask(path(), {}, [&](tx::TSimpleIniFile& ini) { tx::restoreZoneSettings(ini, tx::zoneSettingFields(txtest::zoneForm("txrvkex")), p); });
    // The task's message is carried into the result so a test can check its wording.
    if (!restored) return suite::failure(restored.message());
    return p;
  }
  tx::ZoneParameters restore(int object) {
    suite::Result<tx::ZoneParameters> restored = tryRestore(object);
    EXPECT_TRUE(restored.ok()) << restored.message().toStdString();
    // On failure the test is already marked failed; default parameters let its other checks still
    // run.
    return std::move(restored).value_or(tx::ZoneParameters{});
  }
  QTemporaryDir dir;
};

TEST_F(ZoneSettings, NewSectionGetsEveryKeyInTheTableOrder) {
  tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
  p.keys = {txtest::keyText({1, 2, 3, 4, 5, 6})};
  save(p);
  // The section line holds no '=', so it stays whole as the first name.
  const QStringList lines = suite::decodeCp1251(contents()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  QStringList names;
  for (const QString& line : lines) names << line.section(u'=', 0, 0);
  // Sixteen zones: NC for each, H24_ only from zone 2, and Siren1..32 and Event0..31 for two slots
  // per zone; Key1 comes last for the one key saved.
  QStringList expected = {"[Tx1001]", "TimeTestHour", "TimeTestMin", "BellTime", "Repeat", "SoundTime", "RedLed"};
  for (int k = 1; k <= 16; ++k) expected << QStringLiteral("NC%1").arg(k);
  for (int k = 2; k <= 16; ++k) expected << QStringLiteral("H24_%1").arg(k);
  for (int k = 1; k <= 32; ++k) expected << QStringLiteral("Siren%1").arg(k);
  for (int k = 0; k < 32; ++k) expected << QStringLiteral("Event%1").arg(k);
  expected << "ArmDly" << "DisarmDly" << "iButton" << "KeyContact" << "ArmWhenClose" << "ArmWhenOpen"
           << "DisarmWhenClose" << "DisarmWhenOpen" << "IgnoreRepeat" << "TwoFrequency" << "Doubler" << "Key1";
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(lines.contains(QStringLiteral("BellTime=500")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Event1=98")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Event9=198")));
  EXPECT_TRUE(lines.contains(QStringLiteral("iButton=1")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Key1=") + tx::scrambleKeyText(p.keys[0])));
  // The key is stored only in its scrambled form, never as plain text.
  EXPECT_FALSE(lines.contains(QStringLiteral("Key1=") + p.keys[0]));
}

TEST_F(ZoneSettings, RestoreGivesBackWhatWasSavedForThatObjectOnly) {
  tx::ZoneParameters a = txtest::zoneDefaults("txrvkex");
  // Two objects share one file, so restoring 2002 must not pick up anything saved for 2003.
  a.objectNumber = 2002;
  a.autotestHours = 255;
  a.autotestMinutes = 59;
  a.debounceMs = 1000;
  a.normallyClosed[4] = false;
  a.allDay[2] = true;
  a.slots[7] = {218, true};
  a.keyContact = true;
  a.redLedInArming = false;
  a.armDelay = 30;
  a.disarmOnOpening = true;
  a.ignoreRepeat = a.twoFrequency = a.doubler = true;
  // Sixteen keys with different first and last bytes, so a lost or reordered key shows in the list
  // comparison.
  for (int k = 0; k < 16; ++k) a.keys << txtest::keyText({static_cast<std::uint8_t>(k * 13), 7, 7, 7, 7, static_cast<std::uint8_t>(k)});
  tx::ZoneParameters b = txtest::zoneDefaults("txrvkex");
  b.objectNumber = 2003;
  b.keys = {txtest::keyText({5, 5, 5, 5, 5, 5})};
  save(a);
  save(b);

  tx::ZoneParameters r = restore(2002);
  EXPECT_EQ(r.autotestHours, 255);
  EXPECT_EQ(r.autotestMinutes, 59);
  EXPECT_EQ(r.debounceMs, 1000);
  EXPECT_EQ(r.normallyClosed, a.normallyClosed);
  EXPECT_EQ(r.allDay[2], true);
  EXPECT_EQ(r.allDay[1], false);
  for (int s = 0; s < 32; ++s) {
    EXPECT_EQ(r.slots[s].event, a.slots[s].event) << s;
    EXPECT_EQ(r.slots[s].siren, a.slots[s].siren) << s;
  }
  EXPECT_TRUE(r.keyContact);
  EXPECT_FALSE(r.redLedInArming);
  EXPECT_EQ(r.armDelay, 30);
  EXPECT_FALSE(r.armOnOpening);
  EXPECT_TRUE(r.disarmOnOpening);
  EXPECT_TRUE(r.ignoreRepeat && r.twoFrequency && r.doubler);
  EXPECT_EQ(r.keys, a.keys);
  EXPECT_EQ(restore(2003).keys, b.keys);

  // Saving fewer keys deletes the rest.
  a.keys = a.keys.mid(0, 2);
  // Cutting the list from sixteen keys to two must remove Key3 to Key16 from the section, not
  // leave the old ones behind.
  save(a);
  EXPECT_EQ(restore(2002).keys, a.keys);
  EXPECT_FALSE(suite::decodeCp1251(contents()).contains(QStringLiteral("Key3=")));
}

TEST_F(ZoneSettings, AnObjectWithoutSectionGetsTheRestoreDefaults) {
  const tx::ZoneParameters r = restore(31999);
  EXPECT_EQ(r.autotestHours, 4);
  EXPECT_EQ(r.autotestMinutes, 0);
  EXPECT_EQ(r.debounceMs, 150);
  EXPECT_EQ(r.repeatCount, 3);
  EXPECT_EQ(r.sirenSeconds, 120);
  EXPECT_TRUE(r.redLedInArming);
  for (int k = 1; k <= 16; ++k) {
    EXPECT_FALSE(r.normallyClosed[k - 1]);
    if (k >= 2) {
      // Under the restore defaults zones 2 to 4 are not all-day and zones 5 to 16 are.
      EXPECT_EQ(r.allDay[k - 1], k >= 5) << k;
    }
  }
  for (const tx::ZoneSlot& s : r.slots) EXPECT_EQ(s.event, 0);
  EXPECT_FALSE(r.keyContact);
  EXPECT_TRUE(r.keys.isEmpty());
  // Reading alone does not create the file.
  EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ZoneSettings, AValueThatIsNotANumberEndsTheRestoreWithAMessage) {
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The value "fast" cannot be parsed as an integer.
  f.write("[Tx1001]\r\nBellTime=fast\r\n");
  f.close();
  const suite::Result<tx::ZoneParameters> restored = tryRestore(1001);
  ASSERT_FALSE(restored.ok());
  EXPECT_TRUE(restored.message().contains(QStringLiteral("BellTime")));
  EXPECT_TRUE(restored.message().contains(QStringLiteral("не является целым числом")));
}

TEST_F(ZoneSettings, CommonSectionIsReadAndComPortWrittenBack) {
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(suite::encodeCp1251(QStringLiteral("[Common]\r\nМинВоды=1\r\n")));
  f.close();
  tx::CommonSettings common;
  // Reading with true takes МинВоды from the file and appends ComPort=1 to the section; read again
  // with false, the same file gives minVody false.
  EXPECT_TRUE(tx::runSettingsTask(path(), {}, [&](tx::TSimpleIniFile& ini) { common = tx::readCommonSettings(ini, true); }).ok());
  EXPECT_EQ(common.comPort, 1);
  EXPECT_TRUE(common.minVody);
  EXPECT_EQ(contents(), suite::encodeCp1251(QStringLiteral("[Common]\r\nМинВоды=1\r\nComPort=1\r\n")));
  EXPECT_TRUE(tx::runSettingsTask(path(), {}, [&](tx::TSimpleIniFile& ini) { common = tx::readCommonSettings(ini, false); }).ok());
  EXPECT_FALSE(common.minVody);
}

}  // namespace
