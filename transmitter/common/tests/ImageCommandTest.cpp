// The window-less image command: its command line, and the road from the
// settings file to the image file with the messages of each stop.
#include "command/ImageCommand.h"
#include "image/TemplateFile.h"
#include "image/ZoneParameters.h"
#include "settings/TSimpleIniFile.h"
#include "settings/ZoneSettings.h"
#include "variants/TxProgramTable.h"
#include "zoneform/ZoneFormProfile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

TEST(ImageCommandLine, OptionsAndTheirErrors) {
  struct Case {
    QStringList args;
    bool requested;
    int object;
    const char* output;
    bool error;
  };
  const Case cases[] = {
      {{"txrvkex"}, false, 0, "", false},
      {{"txrvkex", "--simulate"}, false, 0, "", false},
      {{"txrvkex", "--image", "1001", "-o", "a.tsk"}, true, 1001, "a.tsk", false},
      {{"txrvkex", "--image=32000", "--output=b.tsk", "--simulate"}, true, 32000, "b.tsk", false},
      {{"txrvkex", "--image", "1000", "-o", "a.tsk"}, true, 1000, "a.tsk", true},
      {{"txrvkex", "--image", "abc", "-o", "a.tsk"}, true, 0, "a.tsk", true},
      {{"txrvkex", "--image", "1001"}, true, 1001, "", true},
      {{"txrvkex", "-o", "a.tsk", "--image"}, true, 0, "a.tsk", true},
  };
  for (const Case& c : cases) {
    const tx::ImageCommandOptions o = tx::parseImageCommand(c.args);
    const std::string what = c.args.join(u' ').toStdString();
    EXPECT_EQ(o.requested, c.requested) << what;
    if (c.requested && !c.error) {
      EXPECT_EQ(o.objectNumber, c.object) << what;
    }
    EXPECT_EQ(o.output, QString::fromLatin1(c.output)) << what;
    EXPECT_EQ(!o.error.isEmpty(), c.error) << what;
  }
  EXPECT_TRUE(tx::parseImageCommand({"txrvkex", "--image", "1001", "-o", "a", "--simulate"}).simulate);
}

class ImageCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    places.settingsFile = dir.filePath(QStringLiteral("RVK_Ex.dat"));
    places.workingDir = dir.path();
    places.programDir = dir.path();
  }
  void putTemplate() {
    QFile f(dir.filePath(QStringLiteral("RVK_Ex.tsk")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tx::placeholderTemplate(QStringLiteral("RVK_Ex.tsk")));
  }
  void save(const tx::ZoneParameters& p, bool minVody = false) {
    tx::runSettingsTask(places.settingsFile, {}, [&](tx::TSimpleIniFile& ini) {
      if (minVody) ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("МинВоды"), 1);
      tx::saveZoneSettings(ini, tx::rvkExSettingFields(), p);
    });
  }
  int run(QStringList args) {
    args.prepend(QStringLiteral("txrvkex"));
    errors.clear();
    QTextStream stream(&errors);
    return tx::runZoneImageCommand(tx::rvkExFormProfile(), tx::parseImageCommand(args), places, stream);
  }
  QByteArray output() const {
    QFile f(dir.filePath(QStringLiteral("out.tsk")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
  tx::ImageCommandPlaces places;
  QString errors;
};

TEST_F(ImageCommand, WritesTheFirstLBytesOfTheSavedObject) {
  putTemplate();
  tx::ZoneParameters p = tx::rvkExFormDefaults();
  p.objectNumber = 2345;
  p.keys = {txtest::keyText({1, 2, 3, 4, 5, 6}), txtest::keyText({7, 8, 9, 10, 11, 12})};
  p.autotestHours = 12;
  save(p, true);
  const QByteArray before = [&] {
    QFile f(places.settingsFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();

  EXPECT_EQ(run({"--image", "2345", "-o", dir.filePath("out.tsk")}), tx::ImageWritten) << errors.toStdString();
  EXPECT_TRUE(errors.isEmpty());
  const QByteArray image = output();
  ASSERT_EQ(image.size(), 2371 + 2 * 7);
  const int P = 1973;
  EXPECT_EQ(static_cast<std::uint8_t>(image[P]), 12);                   // autotest hours, as saved
  EXPECT_EQ(static_cast<std::uint8_t>(image[P + 2]), 500 / 50);         // debounce, as saved
  EXPECT_EQ(static_cast<std::uint8_t>(image[P + 3]) & 0x40, 0x40);      // "МинВоды" flag
  EXPECT_EQ(static_cast<std::uint8_t>(image[P + 397]), 2);              // key count
  // The settings file is only read.
  QFile f(places.settingsFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST_F(ImageCommand, EveryStopPrintsItsMessageAndWritesNothing) {
  tx::ZoneParameters withKey = tx::rvkExFormDefaults();
  withKey.keys = {txtest::keyText({1, 2, 3, 4, 5, 6})};
  tx::ZoneParameters badKey = withKey;
  badKey.objectNumber = 1002;
  badKey.keys = {QStringLiteral("0000000000000002")};
  save(withKey);
  save(badKey);

  // No template in the working folder.
  EXPECT_EQ(run({"--image", "1001", "-o", dir.filePath("out.tsk")}), tx::ImageRefused);
  EXPECT_EQ(errors.trimmed(), QStringLiteral("Несоответствие версий или не найден файл RVK_Ex.tsk"));
  // ... unless the simulator stands in for the programmer.
  EXPECT_EQ(run({"--image", "1001", "-o", dir.filePath("out.tsk"), "--simulate"}), tx::ImageWritten);
  QFile::remove(dir.filePath("out.tsk"));

  putTemplate();
  // An object without a section has no keys: the check of "Запись" refuses it.
  EXPECT_EQ(run({"--image", "1003", "-o", dir.filePath("out.tsk")}), tx::ImageRefused);
  EXPECT_EQ(errors.trimmed(), QStringLiteral("Не введены ключи постановки-снятия"));
  EXPECT_EQ(run({"--image", "1002", "-o", dir.filePath("out.tsk")}), tx::ImageRefused);
  EXPECT_EQ(errors.trimmed(), QStringLiteral("Ошибка в коде ключа"));
  EXPECT_EQ(run({"--image", "1001", "-o", dir.filePath("no/such/folder/out.tsk")}), tx::ImageRefused);
  EXPECT_TRUE(errors.startsWith(QStringLiteral("Не удалось записать файл")));
  EXPECT_TRUE(output().isEmpty());

  EXPECT_EQ(run({"--image", "99", "-o", dir.filePath("out.tsk")}), tx::ImageUsageError);
  EXPECT_TRUE(errors.contains(QStringLiteral("--image ОБЪЕКТ -o ФАЙЛ.tsk")));
}

TEST_F(ImageCommand, ADamagedSettingsFileIsReported) {
  putTemplate();
  QFile f(places.settingsFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("stray line\r\n[Tx1001]\r\n");
  f.close();
  EXPECT_EQ(run({"--image", "1001", "-o", dir.filePath("out.tsk")}), tx::ImageRefused);
  EXPECT_FALSE(errors.trimmed().isEmpty());
  EXPECT_TRUE(output().isEmpty());
}

}  // namespace
