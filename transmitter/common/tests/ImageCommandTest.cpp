// The window-less image command: its command line, and the road from the
// settings file to the image file with the messages of each stop.
#include "ImageCommand.h"
#include "TxEventList.h"
#include "EventRecord.h"
#include "TemplateFile.h"
#include "TemplateSource.h"
#include "ZoneImage.h"
#include "ZoneParameters.h"
#include "ProgramModels.h"
#include "TxProgramModel.h"
#include "CommonSettings.h"
#include "TSimpleIniFile.h"
#include "ZoneSettings.h"
#include "TxProgramTable.h"
#include "ZoneFormProfile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Table-driven: each case gives the arguments, whether an image was asked for, the expected object
// number and output, and whether an error is expected. For instance "--image 1000" is refused
// while 1001 and 32000 pass, and a missing -o or a missing object number is an error.
TEST(ImageCommandLine, OptionsAndTheirErrors) {
  const QString startCodeError = QStringLiteral("Код запуска после --start-code должен быть от 1 до 7");
  struct Case {
    QStringList args;
    bool requested;
    int object;
    const char* output;
    bool error;
    // The expected start code when the case gives none; a command without --start-code must yield
    // 1.
    int startCode = 1;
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
      {{"txrvkex", "--image", "1001", "-o", "a.tsk", "--start-code", "7"}, true, 1001, "a.tsk", false, 7},
      {{"txrvkex", "--start-code=1", "--image", "1001", "-o", "a.tsk"}, true, 1001, "a.tsk", false, 1},
      {{"txrvkex", "--image", "1001", "-o", "a.tsk", "--start-code", "3", "--simulate"}, true, 1001, "a.tsk", false, 3},
  };
  for (const Case& c : cases) {
    const tx::ImageCommandOptions o = tx::parseImageCommand(c.args);
    const std::string what = c.args.join(u' ').toStdString();
    EXPECT_EQ(o.requested, c.requested) << what;
    // Object number and start code are compared only when the parse succeeds; after an error their
    // values are not checked.
    if (c.requested && !c.error) {
      EXPECT_EQ(o.objectNumber, c.object) << what;
      EXPECT_EQ(o.startCode, c.startCode) << what;
    }
    // The output is compared in every case, so "--image abc -o a.tsk" must still report "a.tsk"
    // alongside its error.
    EXPECT_EQ(o.output, QString::fromLatin1(c.output)) << what;
    EXPECT_EQ(!o.error.isEmpty(), c.error) << what;
  }
  // A start code outside 1-7, or none after the option.
  for (const QStringList& tail : {QStringList{"--start-code", "0"}, QStringList{"--start-code", "8"},
                                 QStringList{"--start-code", "-1"}, QStringList{"--start-code", "x"},
                                 QStringList{"--start-code=2.5"}, QStringList{"--start-code="},
                                 QStringList{"--start-code"}}) {
    // A valid command with the tail appended, so the start code is its only fault. Each tail must
    // produce exactly startCodeError.
    const QStringList args = QStringList{"txrvkex", "--image", "1001", "-o", "a.tsk"} + tail;
    const tx::ImageCommandOptions o = tx::parseImageCommand(args);
    EXPECT_EQ(o.error, startCodeError) << tail.join(u' ').toStdString();
  }
  EXPECT_TRUE(tx::parseImageCommand({"txrvkex", "--image", "1001", "-o", "a", "--simulate"}).simulate);
  EXPECT_FALSE(tx::parseImageCommand({"txrvkex", "--image", "1001", "-o", "a"}).defaults);
  // --defaults may come before --image and sets only its own flag: output and error are the same
  // as without it.
  const tx::ImageCommandOptions defaults = tx::parseImageCommand({"txrvkex", "--defaults", "--image", "1001", "-o", "a"});
  EXPECT_TRUE(defaults.defaults);
  EXPECT_EQ(defaults.output, QStringLiteral("a"));
  EXPECT_TRUE(defaults.error.isEmpty());
}

// In every program, an object that was never saved gets no image made of
// default values behind the script's back: it is refused with a message
// that says so and how to ask for the defaults, and nothing is written.
// With --defaults the image is that of a freshly opened form for the
// object (which "Запись" may refuse, as it does without keys).
TEST(ImageCommandOfAnUnsavedObject, IsRefusedUnlessTheDefaultsAreAskedFor) {
  // Counts the programs whose image was written and matched. Programs whose fresh form is refused
  // are skipped with continue.
  int built = 0;
  for (const tx::TxProgramInfo& program : tx::txPrograms()) {
    SCOPED_TRACE(program.id);
    QTemporaryDir dir;
    tx::ImageCommandPlaces places;
    // The settings, working and program folders all point into a fresh temporary folder, so
    // nothing from one program's run is seen by the next.
    places.settingsFile = dir.filePath(QLatin1String(program.settingsFile));
    places.workingDir = dir.path();
    places.programDir = dir.path();
    // Another object is saved: the file is there, the section is not.
    EXPECT_TRUE(tx::runSettingsTask(places.settingsFile, {}, [&](tx::TSimpleIniFile& ini) {
      const std::unique_ptr<tx::TxProgramModel> other = tx::makeProgramModel(program);
      ASSERT_TRUE(other);
      other->setObjectNumber(1001);
      other->saveObject(ini);
    }).ok());
    const QString out = dir.filePath(QStringLiteral("out.tsk"));
    // Runs the command with the program id as the first argument. Errors go to the caller's
    // string; printed text is dropped.
    const auto run = [&](QStringList args, QString* errors) {
      args.prepend(QLatin1String(program.id));
      QString printed;
      QTextStream err(errors);
      QTextStream print(&printed);
      return tx::runImageCommand(program, tx::parseImageCommand(args), places, print, err);
    };

    QString errors;
    // Without --defaults the unsaved object is refused even under --simulate, and no output file
    // appears.
    EXPECT_EQ(run({"--image", "1500", "-o", out, "--simulate"}, &errors), tx::ImageRefused);
    EXPECT_EQ(errors.trimmed(),
              QStringLiteral("Объект 1500 не сохранён: в файле настроек %1 нет раздела [Tx1500]. "
                             "Образ из начальных значений формы строится с --defaults")
                  .arg(QDir::toNativeSeparators(places.settingsFile)));
    EXPECT_FALSE(QFileInfo::exists(out));

    // The fresh form for object 1500.
    const std::unique_ptr<tx::TxProgramModel> fresh = tx::makeProgramModel(program);
    // Default-constructed common settings and object 1500. The command's --defaults run is judged
    // against this model's write check and composed image.
    fresh->commonSettingsRead(tx::CommonSettings{});
    fresh->setObjectNumber(1500);
    errors.clear();
    const int code = run({"--image", "1500", "-o", out, "--simulate", "--defaults"}, &errors);
    // If the fresh form fails the write check, the command must refuse with exactly that text and
    // write nothing; otherwise it must write.
    if (const std::optional<QString> refusal = fresh->writeCheck()) {
      EXPECT_EQ(code, tx::ImageRefused);
      EXPECT_EQ(errors.trimmed(), *refusal);
      EXPECT_FALSE(QFileInfo::exists(out));
      continue;
    }
    ASSERT_EQ(code, tx::ImageWritten) << errors.toStdString();
    // The expected image is composed from the template loaded for the temporary folder. It must
    // equal the written file byte for byte, image.length() bytes in all.
    const std::optional<tx::TransmitterTemplate> tpl =
        tx::loadTemplate(program, tx::templateSourceFor(program, dir.path(), dir.path(), true));
    ASSERT_TRUE(tpl);
    const tx::ComposeResult expected = fresh->compose(*tpl);
    ASSERT_EQ(expected.error, tx::ComposeError::None);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(),
              QByteArray(reinterpret_cast<const char*>(expected.image.bytes().data()), expected.image.length()));
    ++built;
  }
  // A lower bound on the programs actually compared, so the loop cannot pass by skipping every
  // one.
  EXPECT_GE(built, 7);  // the panel programs need no keys
}

// Fixture for program txrvkex: settings in RVK_Ex.dat and template RVK_Ex.tsk. Both live in a
// temporary folder that is also the working and program folder.
class ImageCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    places.settingsFile = dir.filePath(QStringLiteral("RVK_Ex.dat"));
    places.workingDir = dir.path();
    places.programDir = dir.path();
  }
  // Puts the placeholder template where the command looks for it. Tests that skip this call see
  // the missing-template refusal.
  void putTemplate() {
    QFile f(dir.filePath(QStringLiteral("RVK_Ex.tsk")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tx::placeholderTemplate(QStringLiteral("RVK_Ex.tsk")));
  }
  // Writes the zone settings of p into its section, writing МинВоды=1 in [Common] first when
  // asked. Tests call it more than once for different objects and then run the command on each.
  void save(const tx::ZoneParameters& p, bool minVody = false) {
    EXPECT_TRUE(tx::runSettingsTask(places.settingsFile, {}, [&](tx::TSimpleIniFile& ini) {
      if (minVody) ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("МинВоды"), 1);
      tx::saveZoneSettings(ini, tx::zoneSettingFields(txtest::zoneForm("txrvkex")), p);
    }).ok());
  }
  // Clears both captured strings first, so errors and printed hold only this run's text. Returns
  // the command's result code.
  int run(QStringList args) {
    args.prepend(QStringLiteral("txrvkex"));
    errors.clear();
    printed.clear();
    QTextStream stream(&errors);
    QTextStream out(&printed);
    return tx::runImageCommand(*tx::findTxProgram("txrvkex"), tx::parseImageCommand(args), places, out, stream);
  }
  // Returns empty when the file cannot be opened, so an absent file compares like an empty one.
  static QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The contents of out.tsk, empty when it was never written; tests use this to check that a
  // refusal wrote nothing.
  QByteArray output() const {
    QFile f(dir.filePath(QStringLiteral("out.tsk")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
  tx::ImageCommandPlaces places;
  QString errors;
  QString printed;
};

TEST_F(ImageCommand, WritesTheFirstLBytesOfTheSavedObject) {
  putTemplate();
  tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
  p.objectNumber = 2345;
  p.keys = {txtest::keyText({1, 2, 3, 4, 5, 6}), txtest::keyText({7, 8, 9, 10, 11, 12})};
  p.autotestHours = 12;
  save(p, true);
  // A snapshot of the settings file before the run, compared afterwards to show the command leaves
  // it unchanged.
  const QByteArray before = [&] {
    QFile f(places.settingsFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();

  EXPECT_EQ(run({"--image", "2345", "-o", dir.filePath("out.tsk")}), tx::ImageWritten) << errors.toStdString();
  EXPECT_TRUE(errors.isEmpty());
  const QByteArray image = output();
  // Expected length with the two keys saved: 2371 + 2 * 7 = 2385 bytes.
  ASSERT_EQ(image.size(), 2371 + 2 * 7);
  // P is the offset of the parameter block; the checks below are relative to it.
  const int P = 1973;
  EXPECT_EQ(static_cast<std::uint8_t>(image[P]), 12);                   // autotest hours, as saved
  // 500 ms is stored in 50 ms units: 500 / 50 = 10.
  EXPECT_EQ(static_cast<std::uint8_t>(image[P + 2]), 500 / 50);         // debounce, as saved
  EXPECT_EQ(static_cast<std::uint8_t>(image[P + 3]) & 0x40, 0x40);      // "МинВоды" flag
  EXPECT_EQ(static_cast<std::uint8_t>(image[P + 397]), 2);              // key count
  // The settings file is only read.
  QFile f(places.settingsFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

// The start code is not in the settings file: it comes from the command
// line (1 by default, as on a fresh form) and is printed with the result.
TEST_F(ImageCommand, TheStartCodeOfTheCommandLineGoesIntoEveryEventRecord) {
  putTemplate();
  tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
  p.objectNumber = 2345;
  p.keys = {txtest::keyText({1, 2, 3, 4, 5, 6})};
  save(p);
  // 0 stands for leaving --start-code out, which must behave like 1.
  for (int code : {0, 1, 3, 7}) {
    QStringList args{"--image", "2345", "-o", dir.filePath("out.tsk")};
    if (code != 0) args << "--start-code" << QString::number(code);
    const int expected = code == 0 ? 1 : code;
    ASSERT_EQ(run(args), tx::ImageWritten) << errors.toStdString();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(printed, QStringLiteral("Объект 2345, код запуска %1: образ записан в %2\n")
                           .arg(expected)
                           .arg(QDir::toNativeSeparators(dir.filePath("out.tsk"))));
    // Built as the form builds it with that start code.
    tx::ZoneParameters form = p;
    form.startCode = expected;
    // The placeholder template is checked for size 2371 and the program's version. It is then
    // composed with txrvkex's zone variant, the standard event list and the command's start code.
    const auto tpl = tx::checkTemplate(tx::placeholderTemplate(QStringLiteral("RVK_Ex.tsk")), 2371,
                                       tx::findTxProgram("txrvkex")->version);
    ASSERT_TRUE(tpl);
    const tx::ComposeResult built =
        tx::composeZoneImage(*tpl, txtest::zoneForm("txrvkex").variant, form, tx::TxEventList::standard());
    EXPECT_EQ(output(), QByteArray(reinterpret_cast<const char*>(built.image.bytes().data()), built.image.length()))
        << code;
    // The autotest record (event 0) carries the start code; no record of start code 1 is left.
    const auto record = [](int startCode) {
      const tx::EventRecord r = tx::makeEventRecord(2345, startCode, 0);
      // Only the first four bytes of the record are searched for in the output.
      return QByteArray(reinterpret_cast<const char*>(r.data()), 4);
    };
    EXPECT_TRUE(output().contains(record(expected))) << code;
    // With start code 1 the wanted record is itself a code-1 record, so this absence check runs
    // only for 3 and 7.
    if (expected != 1) {
      EXPECT_FALSE(output().contains(record(1))) << code;
    }
  }
}

// The program's own files are never the output: not the template (which
// would then be built from itself next time), not the settings file nor
// the one read in its place, by whatever path they are named.
TEST_F(ImageCommand, TheTemplateAndTheSettingsFileAreNeverTheOutput) {
  putTemplate();
  tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
  p.keys = {txtest::keyText({1, 2, 3, 4, 5, 6})};
  save(p);
  // sub exists so that paths like sub/../RVK_Ex.tsk resolve to the template. shipped holds a copy
  // of the settings file, set as settingsFallback, and that copy is refused as well.
  ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
  const QString fallback = dir.filePath(QStringLiteral("shipped/RVK_Ex.dat"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("shipped"));
  ASSERT_TRUE(QFile::copy(places.settingsFile, fallback));
  places.settingsFallback = fallback;
  // Symbolic links to the template and to the settings file check that names are compared after
  // links are resolved.
  ASSERT_TRUE(QFile::link(dir.filePath("RVK_Ex.tsk"), dir.filePath("link.tsk")));
  ASSERT_TRUE(QFile::link(places.settingsFile, dir.filePath("sub/settings.tsk")));
  // The messages name the canonical path, so every spelling of the same file expects the same
  // text.
  const QString tplPath = QFileInfo(dir.filePath("RVK_Ex.tsk")).canonicalFilePath();
  const QString tplRefusal =
      QStringLiteral("Образ не записывается поверх шаблона программы: %1").arg(QDir::toNativeSeparators(tplPath));
  const QString settingsRefusal =
      QStringLiteral("Образ не записывается поверх файла настроек программы: %1")
          .arg(QDir::toNativeSeparators(QFileInfo(places.settingsFile).canonicalFilePath()));
  const QString fallbackRefusal = QStringLiteral("Образ не записывается поверх файла настроек программы: %1")
                                      .arg(QDir::toNativeSeparators(QFileInfo(fallback).canonicalFilePath()));
  const std::pair<QString, QString> cases[] = {
      {dir.filePath("RVK_Ex.tsk"), tplRefusal},
      {dir.path() + "/sub/../RVK_Ex.tsk", tplRefusal},
      {dir.path() + "/./RVK_Ex.tsk", tplRefusal},
      {dir.filePath("link.tsk"), tplRefusal},
      {places.settingsFile, settingsRefusal},
      {dir.filePath("sub/settings.tsk"), settingsRefusal},
      {dir.path() + "/sub/../shipped/RVK_Ex.dat", fallbackRefusal},
  };
  // Snapshots are taken once. Every refused case must leave the template, the settings file and
  // the fallback copy as they were, and print nothing.
  const QByteArray tpl = contents(dir.filePath("RVK_Ex.tsk"));
  const QByteArray settings = contents(places.settingsFile);
  for (const auto& [target, message] : cases) {
    EXPECT_EQ(run({"--image", "1001", "-o", target}), tx::ImageRefused) << target.toStdString();
    EXPECT_EQ(errors.trimmed(), message) << target.toStdString();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(contents(dir.filePath("RVK_Ex.tsk")), tpl);
    EXPECT_EQ(contents(places.settingsFile), settings);
    EXPECT_EQ(contents(fallback), settings);
  }
  // A template that is not there yet is not made by the command either.
  ASSERT_TRUE(QFile::remove(dir.filePath("RVK_Ex.tsk")));
  EXPECT_EQ(run({"--image", "1001", "-o", dir.path() + "/sub/../RVK_Ex.tsk", "--simulate"}), tx::ImageRefused);
  // tplRefusal still holds the canonical path taken while the template existed; the refusal must
  // name that same path.
  EXPECT_EQ(errors.trimmed(), tplRefusal);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("RVK_Ex.tsk")));
  // Other names in the same folder are fine.
  EXPECT_EQ(run({"--image", "1001", "-o", dir.filePath("RVK_Ex1001.tsk"), "--simulate"}), tx::ImageWritten)
      << errors.toStdString();
}

TEST_F(ImageCommand, EveryStopPrintsItsMessageAndWritesNothing) {
  tx::ZoneParameters withKey = txtest::zoneDefaults("txrvkex");
  withKey.keys = {txtest::keyText({1, 2, 3, 4, 5, 6})};
  // A second object, 1002, whose only key text the key parser refuses.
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
  // Removed so that the later check that out.tsk is empty reflects only the runs below.
  QFile::remove(dir.filePath("out.tsk"));

  putTemplate();
  // A fresh form has no keys: the check of "Запись" refuses it.
  EXPECT_EQ(run({"--image", "1003", "-o", dir.filePath("out.tsk"), "--defaults"}), tx::ImageRefused);
  EXPECT_EQ(errors.trimmed(), QStringLiteral("Не введены ключи постановки-снятия"));
  EXPECT_EQ(run({"--image", "1002", "-o", dir.filePath("out.tsk")}), tx::ImageRefused);
  EXPECT_EQ(errors.trimmed(), QStringLiteral("Ошибка в коде ключа"));
  // A missing folder makes the write fail, and out.tsk stays absent after all these refusals.
  EXPECT_EQ(run({"--image", "1001", "-o", dir.filePath("no/such/folder/out.tsk")}), tx::ImageRefused);
  EXPECT_TRUE(errors.startsWith(QStringLiteral("Не удалось записать файл")));
  EXPECT_TRUE(output().isEmpty());

  // Object 99 is a usage error, and the message includes the usage line.
  EXPECT_EQ(run({"--image", "99", "-o", dir.filePath("out.tsk")}), tx::ImageUsageError);
  EXPECT_TRUE(errors.contains(QStringLiteral("--image ОБЪЕКТ -o ФАЙЛ.tsk")));
}

TEST_F(ImageCommand, ADamagedSettingsFileIsReported) {
  putTemplate();
  QFile f(places.settingsFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A line before any section and an empty [Tx1001]: the run must be refused with some message,
  // and no image written.
  f.write("stray line\r\n[Tx1001]\r\n");
  f.close();
  EXPECT_EQ(run({"--image", "1001", "-o", dir.filePath("out.tsk")}), tx::ImageRefused);
  EXPECT_FALSE(errors.trimmed().isEmpty());
  EXPECT_TRUE(output().isEmpty());
}

}  // namespace
