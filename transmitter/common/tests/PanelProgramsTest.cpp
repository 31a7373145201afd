// The panel-interface programs without a window: their rows against the
// hand-written facts (settings keys in order, block length = template size),
// the image cases through the model as "Восст." and "Запись" drive it, the
// handlers of the controls, and the checks of "Запись".
#include "PanelProgramCases.h"
#include "TestSupport.h"

#include "TemplateFile.h"
#include "ProgramModels.h"
#include "PanelFormProfile.h"
#include "PanelImage.h"
#include "PanelProgramModel.h"
#include "CommonSettings.h"
#include "TSimpleIniFile.h"
#include "ZoneSettings.h"
#include "TxProgramTable.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

using txtest::PanelImageCase;

// The lookup's result is dereferenced as it stands, so every id passed here must name a row of the
// program table; the tests pass only ids that the facts and cases list.
const tx::TxProgramInfo& program(const char* id) { return *tx::findTxProgram(id); }

// Runs the program's placeholder template through checkTemplate with the row's size and version.
// An empty optional means the check refused it, which the first test asserts against.
std::optional<tx::TransmitterTemplate> placeholder(const tx::TxProgramInfo& p) {
  return tx::checkTemplate(tx::placeholderTemplate(QLatin1String(p.templateFile)), p.templateSize, p.version);
}

// The keys of one section as they stand in the file, in their order.
QStringList sectionKeys(const QString& path, const QString& section) {
  // An unreadable file gives an empty list, which then fails the comparison with the facts' keys.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList keys;
  bool inside = false;
  // Trimming each line drops the '\r' of \r\n line ends, so files with either line end compare the
  // same.
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const QString line = QString::fromLatin1(raw).trimmed();
    if (line.startsWith(u'[')) {
      // Every header resets the flag, so keys are collected only between [section] and the next
      // header.
      inside = line == u'[' + section + u']';
      continue;
    }
    // The key is the text before the first '='. Lines without '=' are skipped, and a key written
    // twice appears twice, so a duplicate shows up as a mismatch.
    if (inside && line.contains(u'=')) keys << line.left(line.indexOf(u'='));
  }
  return keys;
}

TEST(PanelPrograms, EveryPanelRowHasAFormWhoseBlockEndsAtTheTemplatesEnd) {
  // Counts the panel-interface rows so that a row added to or dropped from the table fails the
  // final count of six.
  int panels = 0;
  for (const tx::TxProgramInfo& p : tx::txPrograms()) {
    if (p.formKind() != tx::FormKind::PanelInterface) continue;
    ++panels;
    ASSERT_NE(p.panelForm(), nullptr) << p.id;
    const txtest::PanelProgramFacts* facts = txtest::findPanelProgramFacts(p.id);
    ASSERT_NE(facts, nullptr) << p.id;
    const auto tpl = placeholder(p);
    ASSERT_TRUE(tpl) << p.id;
    EXPECT_EQ(tpl->parameterOffset, facts->parameterOffset) << p.id;
    // The parameter block starts at P and must fill the template to its last byte: with P = 100
    // and a 412-byte block, the template must be 512 bytes.
    EXPECT_EQ(facts->parameterOffset + p.panelForm()->blockLength(), facts->templateSize) << p.id;
    EXPECT_NE(tx::makeProgramModel(p), nullptr) << p.id;
  }
  EXPECT_EQ(panels, 6);
}

TEST(PanelPrograms, SaveWritesEveryKeyInTheProgramsOrder) {
  QTemporaryDir dir;
  for (const txtest::PanelProgramFacts& facts : txtest::panelProgramFacts()) {
    const QString path = dir.filePath(QLatin1String(facts.settingsFile));
    tx::PanelProgramModel model(program(facts.id));
    // The saved section is read back as [Tx4321], the section name formed from "Tx" and the object
    // number.
    model.setObjectNumber(4321);
    EXPECT_TRUE(tx::runSettingsTask(path, {}, [&](tx::TSimpleIniFile& ini) { model.saveObject(ini); }).ok());
    // The whole list is compared, so a missing, extra or reordered key fails alike.
    EXPECT_EQ(sectionKeys(path, QStringLiteral("Tx4321")), facts.keys) << facts.id;
  }
}

// Restore then "Запись": the refusal or the bytes of each case.
TEST(PanelPrograms, ImageCasesThroughTheModel) {
  // Each case gets its own temporary folder and settings file, so no case sees a section saved by
  // another.
  for (const PanelImageCase& c : txtest::panelImageCases()) {
    SCOPED_TRACE(std::string(c.program) + ": " + c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.dat"));
    ASSERT_TRUE(txtest::writeCaseSettings(path, c));
    const tx::TxProgramInfo& p = program(c.program);
    tx::PanelProgramModel model(p);
    const tx::TSimpleIniFile ini(path);
    // МинВоды is read from the file that writeCaseSettings just filled and is handed to the model
    // through commonSettingsRead, before the object is restored.
    model.commonSettingsRead(
        {.comPort = 1, .minVody = ini.ReadByte(QStringLiteral("Common"), QStringLiteral("МинВоды"), 0) != 0});
    model.setObjectNumber(c.object);
    // Cases refused at restore go through readSettingsTask, whose Result carries the message; the
    // case holds only a part of it, hence contains rather than equality.
    if (c.atRestore) {
      const suite::Result<void> restored =
          tx::readSettingsTask(path, {}, [&](const tx::TSimpleIniFile& read) { model.restoreObject(read); });
      EXPECT_FALSE(restored.ok()) << "restored";
      EXPECT_TRUE(restored.message().contains(c.refusal)) << restored.message().toStdString();
      continue;
    }
    // The other cases restore directly, and any refusal comes from writeCheck and must match the
    // case's text exactly.
    model.restoreObject(ini);
    const std::optional<QString> refused = model.writeCheck();
    // value_or turns "no refusal" into an empty string, which is what cases that build an image
    // hold in refusal.
    EXPECT_EQ(refused.value_or(QString()), c.refusal);
    if (refused) continue;
    const tx::ComposeResult result = model.compose(*placeholder(p));
    // The error must be None before the bytes mean anything; the image must then cover the whole
    // template.
    ASSERT_EQ(int(result.error), int(tx::ComposeError::None));
    EXPECT_EQ(result.image.length(), p.templateSize);
    const QByteArray bytes(reinterpret_cast<const char*>(result.image.bytes().data()), result.image.length());
    // compareBlock returns an empty string only when every expected byte at P + offset matches.
    EXPECT_EQ(txtest::compareBlock(bytes, txtest::findPanelProgramFacts(c.program)->parameterOffset, c), QString());
  }
}

TEST(PanelPrograms, TheOwnNumberIsCopiedIntoEveryZonesNumber) {
  tx::PanelProgramModel model(program("txrnk"));
  // Zone 2 is changed first to show that setting the object number overwrites even an edited zone,
  // in all eight zones.
  model.setZoneObject(2, 5000);
  model.setObjectNumber(1234);
  for (int z = 1; z <= 8; ++z) EXPECT_EQ(model.values().zoneObject(z), 1234) << z;
  // After the copy, zone 2 is edited again and a different control is set, which must leave the
  // 5000 in place.
  model.setZoneObject(2, 5000);
  model.setStartCode(3);  // other controls leave the zone numbers alone
  EXPECT_EQ(model.values().zoneObject(2), 5000);
}

TEST(PanelPrograms, DoublerEmptiesZoneThreeAndSmsSetsTheLongestPeriod) {
  tx::PanelProgramModel rk(program("txrk"));
  // Events 5 and 6 fill zone 3's closing and opening, which the doubler then clears to 0.
  rk.setEvent(5, 20);
  rk.setEvent(6, 21);
  rk.setDoubler(true);
  EXPECT_EQ(rk.values().closing(3), 0);
  EXPECT_EQ(rk.values().opening(3), 0);
  EXPECT_FALSE(rk.zoneShown(3));
  rk.setEvent(5, 20);  // a hidden row takes no event
  EXPECT_EQ(rk.values().closing(3), 0);
  rk.setDoubler(false);
  EXPECT_TRUE(rk.zoneShown(3));
  EXPECT_EQ(rk.values().closing(3), 0);  // unchecking brings nothing back

  tx::PanelProgramModel fm(program("txfm"));
  // With SMS checked, the autotest period goes to its top of 255 hours 59 minutes, whatever hours
  // were set before.
  fm.setAutotestHours(7);
  fm.setSms(true);
  EXPECT_EQ(fm.values().autotestHours, 255);
  EXPECT_EQ(fm.values().autotestMinutes, 59);
  // Unchecking keeps both the hours set afterwards and the 59 minutes that SMS left.
  fm.setAutotestHours(9);
  fm.setSms(false);  // unchecking changes nothing
  EXPECT_EQ(fm.values().autotestHours, 9);
  EXPECT_EQ(fm.values().autotestMinutes, 59);
}

TEST(PanelPrograms, TwoFrequenciesOnlyWithBroadcast) {
  tx::PanelProgramModel model(program("txrsk"));
  // Broadcast is the fresh form's mode (see the empty case of the radio-button test), so the
  // two-frequency box starts shown.
  EXPECT_TRUE(model.twoFrequencyShown());
  model.setTwoFrequency(true);
  EXPECT_TRUE(model.values().twoFrequency);
  // Leaving broadcast hides the two-frequency box and also unchecks it.
  model.setAlone();
  EXPECT_FALSE(model.values().twoFrequency);
  EXPECT_FALSE(model.twoFrequencyShown());
  model.setTwoFrequency(true);  // hidden: cannot be checked
  EXPECT_FALSE(model.values().twoFrequency);
  model.setBroadcast();
  model.setTwoFrequency(true);
  // Switching to GSM clears two-frequency and broadcast together.
  model.setGsm();
  EXPECT_FALSE(model.values().twoFrequency);
  EXPECT_TRUE(model.values().mode.gsm);
  EXPECT_FALSE(model.values().mode.broadcast);
}

// The three buttons are saved one key each and restored as radio buttons:
// a 1 chooses its button, a 0 only clears it.
TEST(PanelPrograms, ModeButtonsRestoreAsRadioButtons) {
  struct Case {
    QStringList lines;
    tx::TransmissionMode mode;
  };
  const Case cases[] = {
      {{}, {.broadcast = true, .alone = false, .gsm = false}},
      {{"GSM=1"}, {.broadcast = false, .alone = false, .gsm = true}},
      {{"Alone=1", "TwoFreq=1"}, {.broadcast = false, .alone = true, .gsm = false}},
      {{"Broadcast=0"}, {.broadcast = false, .alone = false, .gsm = false}},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("txrsk.dat"));
    // The same path is reused, so the file is removed first to keep one case's keys out of the
    // next.
    QFile::remove(path);
    EXPECT_TRUE(tx::runSettingsTask(path, {}, [&](tx::TSimpleIniFile& ini) {
      // All 32 panel numbers are written as 2001…2032, distinct and inside 1001-32000, so the
      // restore is never refused for them.
      for (int k = 1; k <= 32; ++k)
        ini.WriteInteger(QStringLiteral("Tx1001"), QStringLiteral("TxPart%1").arg(k), 2000 + k);
      for (const QString& line : c.lines)
        ini.WriteString(QStringLiteral("Tx1001"), line.section(u'=', 0, 0), line.section(u'=', 1));
    }).ok());
    tx::PanelProgramModel model(program("txrsk"));
    model.restoreObject(tx::TSimpleIniFile(path));
    EXPECT_TRUE(model.values().mode == c.mode) << c.lines.join(u' ').toStdString();
    EXPECT_EQ(model.values().twoFrequency, false) << c.lines.join(u' ').toStdString();
  }
}

TEST(PanelPrograms, SpectraHidesAndUnchecksPartitionsThreeToEightAndNamesTheCaption) {
  const tx::TxProgramInfo& rnk = program("txrnk");
  tx::PanelProgramModel model(rnk);
  model.commonSettingsRead({.comPort = 1, .minVody = true});
  EXPECT_EQ(model.readyCaption(), QStringLiteral("Зефра РНК  Автотест по всем объектам  V1.4.0"));
  // Spectra changes the name in the caption and leaves only partitions 1 and 2 shown and checked.
  model.setSpectra(true);
  EXPECT_EQ(model.readyCaption(), QStringLiteral("Зефра РЗК  Автотест по всем объектам  V1.4.0"));
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(model.partitionShown(k), k <= 2) << k;
    EXPECT_EQ(model.values().partitionOn[std::size_t(k - 1)], k <= 2) << k;
  }
  // "Восст." of a section with every partition checked keeps 3-8 off.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Mono_Dig.dat"));
  EXPECT_TRUE(tx::runSettingsTask(path, {}, [](tx::TSimpleIniFile& ini) {
    // TxPartEnable3=1 is saved, yet with Spectra on the restore must leave partition 3 off.
    ini.WriteInteger(QStringLiteral("Tx1001"), QStringLiteral("TxPartEnable3"), 1);
  }).ok());
  model.restoreObject(tx::TSimpleIniFile(path));
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(model.values().partitionOn[std::size_t(k - 1)], k <= 2) << k;
  model.setPartitionOn(4, true);  // a hidden box cannot be checked
  EXPECT_FALSE(model.values().partitionOn[3]);
  // Unchecking Spectra shows partitions 3-8 again without checking them.
  model.setSpectra(false);
  EXPECT_EQ(model.readyCaption(), QStringLiteral("Зефра РНК  Автотест по всем объектам  V1.4.0"));
  for (int k = 1; k <= 8; ++k) {
    EXPECT_TRUE(model.partitionShown(k)) << k;
    EXPECT_EQ(model.values().partitionOn[std::size_t(k - 1)], k <= 2) << k;  // shown, still unchecked
  }
  // Programs without the choice keep their one caption.
  tx::PanelProgramModel dig(program("txdig"));
  // For txdig, setSpectra leaves the caption as it is.
  dig.setSpectra(true);
  EXPECT_EQ(dig.readyCaption(), QStringLiteral("Zefra + Digiplex  V1.3.1"));
}

TEST(PanelPrograms, DuplicatePanelNumbersFirstPairUncheckedOnesDoNotCount) {
  tx::PanelProgramModel model(program("txrsk"));
  EXPECT_EQ(model.writeCheck(), std::nullopt);  // a fresh form's 1001 … 1032
  // All 32 panel numbers are made equal; the report names the first pair of checked boxes.
  for (int k = 1; k <= 32; ++k) model.setPartitionObject(k, 1500);
  EXPECT_EQ(model.writeCheck(), QStringLiteral("Одинаковые номера ПКП [1] и [2]"));
  // With box 1 unchecked, the report moves to the next two checked boxes, 2 and 3.
  model.setPartitionOn(1, false);
  EXPECT_EQ(model.writeCheck(), QStringLiteral("Одинаковые номера ПКП [2] и [3]"));
  // With boxes 1-31 unchecked only box 32 stays on, so no two checked boxes share a number.
  for (int k = 1; k <= 31; ++k) model.setPartitionOn(k, false);
  EXPECT_EQ(model.writeCheck(), std::nullopt);
  // The period is checked first.
  model.setPartitionOn(1, true);
  // Box 1 is back on, so boxes 1 and 32 share a number, yet the message is about the zero period:
  // the period is checked before the numbers.
  model.setAutotestHours(0);
  EXPECT_EQ(model.writeCheck(), QStringLiteral("Установите ненулевой период тестового сигнала"));
  // The programs without panel boxes have no such check.
  tx::PanelProgramModel rk(program("txrk"));
  // Panel 2 gets 1001, the fresh form's number of panel 1, yet txrk reports nothing.
  rk.setPartitionObject(2, 1001);
  EXPECT_EQ(rk.writeCheck(), std::nullopt);
}

// Times and event indexes are kept in their controls' ranges; an object
// number outside 1001-32000 or a number that is not a number refuses the
// whole section, naming its key, and changes nothing.
TEST(PanelPrograms, RestoreKeepsTheControlsRangesAndRefusesDamagedNumbersNamingTheKey) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Mono_Dig.dat"));
  EXPECT_TRUE(tx::runSettingsTask(path, {}, [](tx::TSimpleIniFile& ini) {
    const QString s = QStringLiteral("Tx1001");
    // Event3=300 is taken as 0, TimeTestMin=75 is held to 59, and Obj2=4000 is inside the range
    // and kept.
    ini.WriteInteger(s, QStringLiteral("Event3"), 300);
    ini.WriteInteger(s, QStringLiteral("TimeTestMin"), 75);
    ini.WriteInteger(s, QStringLiteral("Obj2"), 4000);
  }).ok());
  tx::PanelProgramModel model(program("txrnk"));
  model.restoreObject(tx::TSimpleIniFile(path));
  EXPECT_EQ(model.values().events[2], 0);
  EXPECT_EQ(model.values().autotestMinutes, 59);
  EXPECT_EQ(model.values().zoneObject(2), 4000);

  const struct {
    const char* key;
    const char* value;
    const char* named;
  } damages[] = {
      {"Obj2", "99999", "номер объекта 99999 ключа Obj2 в разделе [Tx1001] должен быть от 1001 до 32000"},
      {"TxPart3", "12", "номер объекта 12 ключа TxPart3 в разделе [Tx1001] должен быть от 1001 до 32000"},
      {"Obj8", "0", "номер объекта 0 ключа Obj8"},
      {"Event16", "7x", "значение \"7x\" ключа Event16 в разделе [Tx1001] не является целым числом"},
  };
  for (const auto& d : damages) {
    QFile::remove(path);
    EXPECT_TRUE(tx::runSettingsTask(path, {}, [&](tx::TSimpleIniFile& ini) {
      // A valid Obj2 is written with every damage so that the whole section is shown refused, not
      // just the damaged key; in the first row the damage overwrites it.
      ini.WriteInteger(QStringLiteral("Tx1001"), QStringLiteral("Obj2"), 4000);
      ini.WriteString(QStringLiteral("Tx1001"), QLatin1String(d.key), QLatin1String(d.value));
    }).ok());
    tx::PanelProgramModel damaged(program("txrnk"));
    // Changing an event first makes `before` differ from a fresh form, so an unchanged result
    // shows that nothing was taken from the section.
    damaged.setEvent(1, 9);
    const tx::PanelParameters before = damaged.values();
    const suite::Result<void> restored =
        tx::readSettingsTask(path, {}, [&](const tx::TSimpleIniFile& ini) { damaged.restoreObject(ini); });
    EXPECT_FALSE(restored.ok()) << d.key << " was taken";
    EXPECT_TRUE(restored.message().startsWith(QStringLiteral("Ошибка в файле настроек"))) << d.key;
    EXPECT_TRUE(restored.message().contains(QString::fromUtf8(d.named))) << restored.message().toStdString();
    EXPECT_TRUE(damaged.values() == before) << d.key;
  }
}

TEST(PanelPrograms, ABlockThatDoesNotEndAtTheTemplatesEndIsRefused) {
  for (const char* id : {"txrsk", "txrk"}) {
    const tx::TxProgramInfo& p = program(id);
    auto tpl = placeholder(p);
    ASSERT_TRUE(tpl);
    // Moving P one byte later makes the block run one byte past the template's end, which compose
    // must refuse with BlockSize.
    tpl->parameterOffset += 1;
    tx::PanelProgramModel model(p);
    EXPECT_EQ(int(model.compose(*tpl).error), int(tx::ComposeError::BlockSize)) << id;
  }
}

}  // namespace
