// The panel autotest form without a window: the numbering of the served
// panels from the own object number, the settings section (served panels
// written, the others' keys deleted, restore with its defaults and its
// refusals), the check of "Запись", and the parameter block of the image.
#include "AutotestFormProfile.h"
#include "AutotestImage.h"
#include "AutotestProgramModel.h"
#include "TemplateFile.h"
#include "ProgramModels.h"
#include "TSimpleIniFile.h"
#include "TxProgramTable.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The row is dereferenced without a check, so it must be in the program table.
const tx::TxProgramInfo& orvino() { return *tx::findTxProgram(u"txorv"); }

// Panel object numbers in panel order; index 0 is panel 1.
std::vector<int> panelNumbers(const tx::AutotestProgramModel& m) {
  std::vector<int> numbers;
  for (const tx::ServedPanel& p : m.values().panels) numbers.push_back(p.objectNumber);
  return numbers;
}

std::vector<bool> served(const tx::AutotestProgramModel& m) {
  std::vector<bool> on;
  for (const tx::ServedPanel& p : m.values().panels) on.push_back(p.served);
  return on;
}

// Each test gets a fresh temporary directory and a model built from the row. path names a settings
// file in that directory that need not exist yet.
class AutotestForm : public ::testing::Test {
 protected:
  QString path() const { return dir.filePath(QStringLiteral("Orvino1.dat")); }
  void store(const QString& section, const QString& key, const QString& value) {
    // Writes one key through a settings task and fails the test if the task fails.
    EXPECT_TRUE(tx::runSettingsTask(path(), {}, [&](tx::TSimpleIniFile& ini) { ini.WriteString(section, key, value); }).ok());
  }
  QTemporaryDir dir;
  tx::AutotestProgramModel model{orvino()};
};

TEST_F(AutotestForm, TheRowMakesThisModelWithThirtyOnePanels) {
  ASSERT_TRUE(orvino().autotestForm());
  EXPECT_TRUE(dynamic_cast<tx::AutotestProgramModel*>(tx::makeProgramModel(orvino()).get()));
  EXPECT_EQ(orvino().autotestForm()->panels, 31);
  // 68 is the parameter block length: six head bytes plus two per panel (6 + 2 × 31). It is also
  // 1833 − 1765 in the image test below.
  EXPECT_EQ(orvino().autotestForm()->blockLength(), 68);
  EXPECT_EQ(model.values().objectNumber, 1001);
  EXPECT_EQ(model.values().autotestHours, 4);
  EXPECT_EQ(model.values().autotestMinutes, 0);
  EXPECT_EQ(served(model), std::vector<bool>(31, false));
  EXPECT_EQ(panelNumbers(model)[0], 1001);
  EXPECT_EQ(panelNumbers(model)[30], 1031);
}

TEST_F(AutotestForm, AChangeOfTheOwnNumberNumbersThePanelsFromIt) {
  // The panel 5 number set here is overwritten by the renumbering that follows, as the expected
  // 31994 shows.
  model.setPanelObjectNumber(5, 2222);
  model.setObjectNumber(31990);
  const std::vector<int> numbers = panelNumbers(model);
  // Panel 1 gets the own number, panel 11 reaches 32000, the rest stay there.
  const std::pair<int, int> cases[] = {{1, 31990}, {2, 31991}, {5, 31994}, {11, 32000}, {12, 32000}, {31, 32000}};
  // k is the 1-based panel number.
  for (auto [k, want] : cases) EXPECT_EQ(numbers[static_cast<std::size_t>(k - 1)], want) << "panel " << k;
  // Setting the number it already has is no change: a panel number the
  // user chose stays.
  model.setPanelObjectNumber(3, 5000);
  model.setObjectNumber(31990);
  EXPECT_EQ(panelNumbers(model)[2], 5000);
  // Out of range as the spin edit keeps it.
  model.setObjectNumber(40000);
  // A value above 32000 is clamped to it, and this is a change, so every panel is renumbered from
  // 32000.
  EXPECT_EQ(model.values().objectNumber, 32000);
  model.setPanelObjectNumber(4, 12);
  // A panel number below range is clamped up to 1001, not ignored. After the renumbering above,
  // panel 4 held 32000.
  EXPECT_EQ(panelNumbers(model)[3], 1001);
}

// Two saves go into the same file. The second must remove Obj5, because panel 5 was unchecked, and
// keep only the served panel 7's key. The section takes its name from the own number 1001.
TEST_F(AutotestForm, SavingWritesServedPanelsAndDeletesTheKeysOfTheOthers) {
  model.setServed(5, true);
  model.setServed(7, true);
  model.setPanelObjectNumber(7, 3003);
  model.setSms(true);
  EXPECT_TRUE(tx::runSettingsTask(path(), {}, [&](tx::TSimpleIniFile& ini) { model.saveObject(ini); }).ok());
  model.setServed(5, false);
  model.setAutotestHours(12);
  EXPECT_TRUE(tx::runSettingsTask(path(), {}, [&](tx::TSimpleIniFile& ini) { model.saveObject(ini); }).ok());
  // The file is compared byte for byte, CRLF line ends included, so key order and the absence of
  // any other section are checked too.
  EXPECT_EQ(tx::TSimpleIniFile(path()).toBytes(),
            QByteArray("[Tx1001]\r\nObj7=3003\r\nTimeTestHour=12\r\nTimeTestMin=0\r\nSMS=1\r\n"));
}

TEST_F(AutotestForm, RestoreNumbersThePanelsAgainThenTakesTheSavedOnes) {
  model.setObjectNumber(3000);
  // The keys go under the section of the own number 3000 set just before.
  store("Tx3000", "Obj5", "2222");
  store("Tx3000", "Obj3", "0");
  store("Tx3000", "TimeTestHour", "0");
  store("Tx3000", "TimeTestMin", "30");
  store("Tx3000", "SMS", "1");
  model.setServed(3, true);               // unchecked by its zero
  model.setServed(9, true);               // no key: unchecked
  model.setPanelObjectNumber(9, 7777);    // back to its default
  // Restore renumbers the panels from 3000 and clears the served flags, then applies the stored
  // keys. Obj5 serves panel 5 with 2222. Obj3=0 leaves panel 3 unserved. Panel 9, having no key,
  // goes back to 3000 + 8.
  model.restoreObject(tx::TSimpleIniFile(path()));
  std::vector<bool> want(31, false);
  want[4] = true;
  EXPECT_EQ(served(model), want);
  EXPECT_EQ(panelNumbers(model)[4], 2222);  // not 3000 + 4
  EXPECT_EQ(panelNumbers(model)[8], 3008);
  EXPECT_EQ(model.values().autotestHours, 0);
  EXPECT_EQ(model.values().autotestMinutes, 30);
  EXPECT_TRUE(model.values().sms);
  // A section that is not there: the restore defaults.
  model.setObjectNumber(3001);
  model.restoreObject(tx::TSimpleIniFile(path()));
  EXPECT_EQ(served(model), std::vector<bool>(31, false));
  EXPECT_EQ(model.values().autotestHours, 4);
  EXPECT_FALSE(model.values().sms);
}

// Each damaged value must make the restore fail with a message that names the value, its key and
// the section. The valid keys stored alongside it, Obj4 and TimeTestHour=9, must not be applied
// either: the served flags and the hours must still match the snapshot taken before the restore.
TEST_F(AutotestForm, ADamagedSectionIsRefusedNamingItsKeyAndChangesNothing) {
  struct Case {
    const char* key;
    const char* value;
    const char* says;
  };
  const Case cases[] = {
      {"Obj5", "40000", "номер объекта 40000 ключа Obj5 в разделе [Tx1001] должен быть от 1001 до 32000"},
      {"Obj1", "1000", "номер объекта 1000 ключа Obj1 в разделе [Tx1001] должен быть от 1001 до 32000"},
      {"Obj31", "-7", "номер объекта -7 ключа Obj31 в разделе [Tx1001] должен быть от 1001 до 32000"},
      {"Obj2", "12a", "значение \"12a\" ключа Obj2 в разделе [Tx1001] не является целым числом"},
      {"TimeTestMin", "", "значение \"\" ключа TimeTestMin в разделе [Tx1001] не является целым числом"},
  };
  for (const Case& c : cases) {
    // The file is removed each round, so it holds only this case's keys.
    QFile::remove(path());
    store("Tx1001", "Obj4", "4444");
    store("Tx1001", "TimeTestHour", "9");
    store("Tx1001", c.key, QString::fromUtf8(c.value));
    model.setServed(6, true);
    const tx::AutotestParameters before = model.values();
    const suite::Result<void> restored =
        tx::readSettingsTask(path(), {}, [&](const tx::TSimpleIniFile& ini) { model.restoreObject(ini); });
    EXPECT_FALSE(restored.ok()) << c.key << "=" << c.value << " was taken";
    EXPECT_TRUE(restored.message().startsWith(QStringLiteral("Ошибка в файле настроек "))) << restored.message().toStdString();
    EXPECT_TRUE(restored.message().contains(QString::fromUtf8(c.says))) << restored.message().toStdString();
    // Rebuilds the served flags of the snapshot so they can be compared with the model's.
    EXPECT_EQ(served(model), [&] {
      std::vector<bool> b;
      for (const tx::ServedPanel& p : before.panels) b.push_back(p.served);
      return b;
    }()) << c.key;
    EXPECT_EQ(model.values().autotestHours, before.autotestHours) << c.key;
  }
}

TEST_F(AutotestForm, OnlyAZeroPeriodStopsAWrite) {
  // Only 0 h 0 min is refused; any non-zero hour or minute passes, up to 255 h 59 min.
  const std::tuple<int, int, bool> cases[] = {{0, 0, false}, {0, 1, true}, {1, 0, true}, {255, 59, true}};
  for (auto [hours, minutes, passes] : cases) {
    model.setAutotestHours(hours);
    model.setAutotestMinutes(minutes);
    const std::optional<QString> refusal = model.writeCheck();
    // writeCheck gives a refusal message, or nothing when writing may go ahead.
    EXPECT_EQ(!refusal, passes) << hours << " h " << minutes << " min";
    if (refusal) {
      EXPECT_EQ(*refusal, QStringLiteral("Установите ненулевой период тестового сигнала"));
    }
  }
}

// The block after P, written out by hand per case.
TEST(AutotestImage, TheBlockHoldsPeriodSmsStartCodeAndTheObjectNumbers) {
  // A placeholder template, checked against image length 1833 and the row's version; its parameter
  // block starts at 1765.
  const auto tpl = tx::checkTemplate(tx::placeholderTemplate(QStringLiteral("Orvino1.tsk")), 1833, orvino().version);
  ASSERT_TRUE(tpl);
  ASSERT_EQ(tpl->parameterOffset, 1765);
  struct Case {
    const char* name;
    std::function<void(tx::AutotestProgramModel&)> set;
    std::vector<std::uint8_t> head;                      // the first six bytes
    std::vector<std::pair<int, int>> panels;             // panel k's two bytes, as one number
  };
  const Case cases[] = {
      {"fresh form: no panel served", [](tx::AutotestProgramModel&) {}, {4, 0, 0x00, 0x30, 0x03, 0xE9}, {}},
      {"start code 7, SMS, 255 h 59 min, the highest numbers",
       [](tx::AutotestProgramModel& m) {
         m.setObjectNumber(31990);
         m.setStartCode(7);
         m.setSms(true);
         m.setAutotestHours(255);
         m.setAutotestMinutes(59);
         m.setServed(1, true);
         m.setServed(31, true);
       },
       {0xFF, 0x3B, 0x40, 0xF0, 0x7C, 0xF6},
       {{1, 31990}, {31, 32000}}},
      {"start code 3, panels 2 and 17 with numbers of their own",
       [](tx::AutotestProgramModel& m) {
         m.setStartCode(3);
         m.setServed(2, true);
         m.setPanelObjectNumber(2, 0x1234);
         m.setServed(17, true);
         m.setPanelObjectNumber(17, 0x0ABC);
         m.setServed(18, true);
         m.setServed(18, false);  // checked and unchecked again: not served
       },
       {4, 0, 0x00, 0x70, 0x03, 0xE9},
       {{2, 0x1234}, {17, 0x0ABC}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tx::AutotestProgramModel m(orvino());
    c.set(m);
    const tx::ComposeResult r = m.compose(*tpl);
    ASSERT_EQ(int(r.error), int(tx::ComposeError::None));
    const tx::TxImage& image = r.image;
    EXPECT_EQ(image.length(), 1833);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(image[1765 + i], c.head[static_cast<std::size_t>(i)]) << "byte " << i;
    for (int k = 1; k <= 31; ++k) {
      int want = 0;
      // A panel not listed must hold 0 in the block, even though it has an object number.
      for (auto [panel, number] : c.panels)
        if (panel == k) want = number;
      // Panel k's two bytes follow the six head bytes, high byte first. Panel 1 sits at 1771 and
      // 1772; panel 31 sits at 1831 and 1832, the last bytes before 1833.
      const int at = 1765 + 6 + 2 * (k - 1);
      EXPECT_EQ((image[at] << 8) | image[at + 1], want) << "panel " << k;
    }
    // The template before P is kept; nothing follows the block but 0xFF.
    for (int i = 0; i < 1765; ++i) ASSERT_EQ(image[i], std::uint8_t(tpl->bytes[i])) << i;
    // Every byte from the template length up to the full image size is 0xFF.
    for (int i = 1833; i < tx::TxImage::kSize; ++i) ASSERT_EQ(image[i], 0xFF) << i;
    EXPECT_TRUE(image.fromPlaceholder());
  }
}

TEST(AutotestImage, ABlockThatDoesNotEndAtTheTemplatesEndIsRefused) {
  tx::AutotestProgramModel m(orvino());
  // An offset one short of 1765 or one past it gives a block of 69 or 67 bytes ending at 1833.
  // compose must refuse either with BlockSize.
  for (int offset : {1764, 1766}) {
    // Each round starts from a freshly checked template and changes only its offset.
    auto tpl = *tx::checkTemplate(tx::placeholderTemplate(QStringLiteral("Orvino1.tsk")), 1833, orvino().version);
    tpl.parameterOffset = offset;
    EXPECT_EQ(int(m.compose(tpl).error), int(tx::ComposeError::BlockSize)) << offset;
  }
}

}  // namespace
