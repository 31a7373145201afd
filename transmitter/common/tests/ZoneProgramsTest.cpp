// The zone-input programs of the table and their models without a window,
// one case per program, checked against the hand-written facts of each
// program: the rows, the settings keys and their order, the flag bits, the
// normally-closed mask, the handlers of the boxes each program has, the
// start-up rule, and the messages that name the program's own template.
#include "ZoneProgramFacts.h"

#include "TxEventList.h"
#include "TemplateFile.h"
#include "ZoneImage.h"
#include "ProgramModels.h"
#include "CommonSettings.h"
#include "TSimpleIniFile.h"
#include "ZoneSettings.h"
#include "TxProgramTable.h"
#include "ZoneFormProfile.h"
#include "ZoneProgramModel.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace txtest {
// Cases are named by their program.
inline void PrintTo(const ZoneProgramFacts& facts, std::ostream* os) { *os << facts.id; }
}  // namespace txtest

namespace {

using txtest::ZoneProgramFacts;

class ZonePrograms : public ::testing::TestWithParam<ZoneProgramFacts> {
 protected:
  const ZoneProgramFacts& facts() const { return GetParam(); }
  const tx::TxProgramInfo& program() const { return *tx::findTxProgram(facts().id); }
  tx::ZoneProgramModel model() const { return tx::ZoneProgramModel(program()); }
  std::optional<tx::TransmitterTemplate> placeholder() const {
    return tx::checkTemplate(tx::placeholderTemplate(QLatin1String(facts().templateFile)), facts().templateSize,
                             program().version);
  }
  // The image of the model's values (with a key, so that the checks pass).
  tx::TxImage image(tx::ZoneProgramModel& m) const {
    m.addKey(txtest::keyText({1, 2, 3, 4, 5, 6}));
    const auto tpl = placeholder();
    EXPECT_TRUE(tpl);
    const tx::ComposeResult r = m.compose(*tpl);
    EXPECT_EQ(int(r.error), int(tx::ComposeError::None));
    return r.image;
  }
  int flags(tx::ZoneProgramModel& m) const { return image(m)[facts().parameterOffset + 3]; }
};

TEST_P(ZonePrograms, TheRowHoldsTheProgramsFilesModeAndForm) {
  const tx::TxProgramInfo& p = program();
  const ZoneProgramFacts& x = facts();
  EXPECT_EQ(p.formKind(), tx::FormKind::ZoneInput);
  ASSERT_TRUE(p.zoneForm());
  EXPECT_EQ(QLatin1String(p.settingsFile), QLatin1String(x.settingsFile));
  EXPECT_EQ(QLatin1String(p.templateFile), QLatin1String(x.templateFile));
  EXPECT_EQ(p.templateSize, x.templateSize);
  EXPECT_EQ(QLatin1String(p.imageFilePrefix), QLatin1String(x.imageFilePrefix));
  EXPECT_EQ(p.writeMode == tx::WriteMode::Page, x.pageMode);
  EXPECT_EQ(p.keyboardCode, x.keyboardCode);
  EXPECT_TRUE(p.keyList);
  EXPECT_EQ(tx::readyCaption(p, false), QString::fromUtf16(x.readyCaption));
  EXPECT_EQ(tx::readyCaption(p, true), QString::fromUtf16(x.readyCaptionMinVody));
  EXPECT_EQ(p.zoneForm()->zones(), x.zones);
  // The block ends exactly at the end of the template: P = S - block.
  EXPECT_EQ(x.templateSize - p.zoneForm()->variant.blockLength(), x.parameterOffset);
  const auto tpl = placeholder();
  ASSERT_TRUE(tpl);
  EXPECT_EQ(tpl->parameterOffset, x.parameterOffset);
  EXPECT_TRUE(dynamic_cast<tx::ZoneProgramModel*>(tx::makeProgramModel(p).get()));
}

TEST_P(ZonePrograms, SettingsKeysInTheOrderANewSectionGetsThem) {
  const ZoneProgramFacts& x = facts();
  QStringList expected = {"TimeTestHour", "TimeTestMin", "BellTime", "Repeat", "SoundTime", "RedLed"};
  for (int k = 1; k <= x.zones; ++k) expected << QStringLiteral("NC%1").arg(k);
  for (int k = 2; k <= x.zones; ++k) expected << QStringLiteral("H24_%1").arg(k);
  for (int k = 1; k <= 2 * x.zones; ++k) expected << QStringLiteral("Siren%1").arg(k);
  for (int k = 0; k < 2 * x.zones; ++k) expected << QStringLiteral("Event%1").arg(k);
  expected << "ArmDly" << "DisarmDly" << "iButton" << "KeyContact" << "ArmWhenClose" << "ArmWhenOpen"
           << "DisarmWhenClose" << "DisarmWhenOpen";
  if (x.smsBox) expected << "SMS";
  expected << "IgnoreRepeat";
  if (x.twoFrequencyKey) expected << QLatin1String(x.twoFrequencyKey);
  if (x.doublerZone) expected << "Doubler";
  const tx::ZoneProgramModel m = model();
  QStringList keys;
  for (const tx::SettingField& f : m.settingFields()) keys << f.key;
  EXPECT_EQ(keys, expected);
}

TEST_P(ZonePrograms, FlagBitsAndTheNormallyClosedMask) {
  const ZoneProgramFacts& x = facts();
  struct Flag {
    int bit;
    std::function<void(tx::ZoneProgramModel&)> set;
  };
  const Flag cases[] = {
      {x.ignoreRepeatBit, [](auto& m) { m.setIgnoreRepeat(true); }},
      {x.twoFrequencyBit, [](auto& m) { m.setTwoFrequency(true); }},
      {x.minVodyBit, [](auto& m) { m.commonSettingsRead({.comPort = 1, .minVody = true}); }},
      {x.doublerBit, [](auto& m) { m.setDoubler(true); }},
      {x.smsBit, [](auto& m) { m.setSms(true); }},
      {2, [](auto& m) { m.setKeyContact(true); }},
      {0, [](auto& m) { m.setRedLedInArming(false); }},
  };
  tx::ZoneProgramModel plain = model();
  plain.commonSettingsRead({});
  // Only the zone 1 delay bit where the delay cannot be switched off.
  const int base = flags(plain);
  EXPECT_EQ(base, x.armDelay.minimum > 0 ? 0x02 : 0x00);
  for (const Flag& c : cases) {
    tx::ZoneProgramModel m = model();
    m.commonSettingsRead({});
    c.set(m);
    EXPECT_EQ(flags(m), c.bit < 0 ? base : base | 1 << c.bit) << x.id << " bit " << c.bit;
  }
  // Zone 3 normally closed, every other zone open.
  tx::ZoneProgramModel m = model();
  m.commonSettingsRead({});
  for (int k = 1; k <= x.zones; ++k) m.setNormallyClosed(k, k == 3);
  const tx::TxImage im = image(m);
  const int mask = im[x.parameterOffset + 4] | (x.zones == 16 ? im[x.parameterOffset + 5] << 8 : 0);
  const int all = (1 << x.zones) - 1;
  EXPECT_EQ(mask, x.closedMaskInverted ? all & ~0x04 : 0x04) << x.id;
}

TEST_P(ZonePrograms, TheDelayRuleAtStartUpAndUnderADelay) {
  const ZoneProgramFacts& x = facts();
  tx::ZoneProgramModel m = model();
  m.commonSettingsRead({});
  const tx::ZoneParameters& v = m.values();
  EXPECT_EQ(v.closing(1).event, 0);
  EXPECT_EQ(v.opening(1).event, x.zoneOneDelayedAtStart ? x.delayedEntry : x.openings[0]);
  EXPECT_EQ(v.opening(1).siren, x.zoneOneDelayedAtStart && x.sirensStayUnderADelay);
  // Zone 1 normally open under a delay: the alarm goes to closing.
  m.setArmDelay(30);
  m.setNormallyClosed(1, false);
  EXPECT_EQ(v.closing(1).event, x.delayedEntry);
  EXPECT_EQ(v.opening(1).event, 0);
  EXPECT_EQ(v.closing(1).siren, x.sirensStayUnderADelay);
  EXPECT_FALSE(v.opening(1).siren);
  EXPECT_EQ(m.zoneOneSirensShown(), x.sirensStayUnderADelay);
  // A delay below the control's minimum is kept at the minimum.
  m.setDisarmDelay(0);
  EXPECT_EQ(v.disarmDelay, x.disarmDelay.minimum);
}

TEST_P(ZonePrograms, BoxesThatTakeAZoneOrSetTheAutotestPeriod) {
  const ZoneProgramFacts& x = facts();
  tx::ZoneProgramModel m = model();
  m.setEvent(5, 40);  // zone 3 closing
  m.setEvent(13, 41);  // zone 7 closing
  m.setTwoFrequency(true);
  m.setDoubler(true);
  m.setSms(true);
  const tx::ZoneParameters& v = m.values();
  EXPECT_EQ(v.closing(7).event, x.twoFrequencyZone == 7 ? 0 : 41) << x.id;
  EXPECT_EQ(v.closing(3).event, x.doublerZone == 3 ? 0 : 40) << x.id;
  EXPECT_EQ(m.zoneShown(7), x.twoFrequencyZone != 7);
  EXPECT_EQ(m.zoneShown(3), x.doublerZone != 3);
  EXPECT_EQ(v.twoFrequency, x.twoFrequencyZone != 0);
  EXPECT_EQ(v.doubler, x.doublerZone != 0);
  EXPECT_EQ(v.sms, x.smsBox);
  EXPECT_EQ(v.autotestHours, x.smsBox ? 255 : 4);
  EXPECT_EQ(v.autotestMinutes, x.smsBox ? 59 : 0);
  if (x.smsBox) {
    // No autotest record then.
    const tx::TxImage im = image(m);
    const int autotestRecord = x.parameterOffset + (x.zones == 16 ? 195 : 112);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(im[autotestRecord + i], 0) << i;
  }
}

// "Восст." puts the values in one by one: a saved "SMS" checked after the
// saved period sets the period again, as the box's handler does; a
// two-frequency box restored under its own key empties its zone.
TEST_P(ZonePrograms, RestoreRunsTheHandlersOfTheProgramsBoxes) {
  const ZoneProgramFacts& x = facts();
  QTemporaryDir dir;
  const QString path = dir.filePath(QLatin1String(x.settingsFile));
  QByteArray section = "[Tx1001]\r\nTimeTestHour=12\r\nTimeTestMin=7\r\nEvent12=40\r\nEvent13=41\r\n";
  if (x.smsBox) section += "SMS=1\r\n";
  // Both spellings of the two-frequency key; only the program's own counts.
  section += "Freq2=1\r\nTwoFrequency=1\r\n";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(section);
  f.close();
  tx::ZoneProgramModel m = model();
  m.restoreObject(tx::TSimpleIniFile(path));
  const tx::ZoneParameters& v = m.values();
  EXPECT_EQ(v.autotestHours, x.smsBox ? 255 : 12);
  EXPECT_EQ(v.autotestMinutes, x.smsBox ? 59 : 7);
  EXPECT_EQ(v.twoFrequency, x.twoFrequencyZone != 0);
  EXPECT_EQ(v.opening(7).event, x.twoFrequencyZone == 7 ? 0 : 41);
}

TEST_P(ZonePrograms, ATemplateOfAnotherProgramIsRefusedWithThisProgramsName) {
  const ZoneProgramFacts& x = facts();
  EXPECT_EQ(tx::templateMismatchText(program()),
            QStringLiteral("Несоответствие версий или не найден файл ") + QLatin1String(x.templateFile));
  EXPECT_EQ(tx::templateSizeText(program()),
            QStringLiteral("Несоответствие размера файла ") + QLatin1String(x.templateFile));
  // The placeholder of every program with other version bytes, cut or
  // padded to this program's length, fails this program's check.
  for (const ZoneProgramFacts& other : txtest::zoneProgramFacts()) {
    const tx::TxProgramInfo& o = *tx::findTxProgram(other.id);
    if (o.version[0] == program().version[0] && o.version[1] == program().version[1]) continue;
    QByteArray bytes = tx::placeholderTemplate(QLatin1String(other.templateFile));
    bytes.resize(x.templateSize);
    EXPECT_FALSE(tx::checkTemplate(bytes, x.templateSize, program().version)) << x.id << " " << other.id;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ZonePrograms, ::testing::ValuesIn(txtest::zoneProgramFacts()),
                         [](const ::testing::TestParamInfo<ZoneProgramFacts>& info) {
                           return std::string(info.param.id);
                         });

}  // namespace
