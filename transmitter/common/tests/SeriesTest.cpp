// The series without a window: the object range of --image, the next object
// of a series, the log line of a write, the step to the next object with the
// question about its saved settings, and --image FIRST..LAST (all files or
// none).
#include "ImageCommand.h"
#include "ImageFile.h"
#include "ProgramModels.h"
#include "SettingsLocation.h"
#include "TSimpleIniFile.h"
#include "TxProgramModel.h"
#include "TxProgramTable.h"
#include "TxSeries.h"
#include "ZoneParameters.h"
#include "ZoneSettings.h"
#include "core/Crc32.h"
#include "core/PromptService.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SeriesObjectRange, TextsAndTheirRefusals) {
  struct Case {
    const char* text;
    int first;  // 0: refused
    int last;
    const char* refusal;  // a part of the message
  };
  const Case cases[] = {
      {"1001..1005", 1001, 1005, ""},
      {"1001", 1001, 1001, ""},
      {"32000..32000", 32000, 32000, ""},
      {"1001..32000", 1001, 32000, ""},
      {" 1500 .. 1502 ", 1500, 1502, ""},
      {"31998..32001", 0, 0, "выходит за объект 32000"},
      {"1005..1001", 0, 0, "первый объект больше последнего"},
      {"1000..1005", 0, 0, "выходит за пределы номеров объектов"},
      {"900..1000", 0, 0, "выходит за пределы номеров объектов"},
      {"32001..32005", 0, 0, "выходит за пределы номеров объектов"},
      {"1001..", 0, 0, "ПЕРВЫЙ..ПОСЛЕДНИЙ"},
      {"..1005", 0, 0, "ПЕРВЫЙ..ПОСЛЕДНИЙ"},
      {"1001..x", 0, 0, "ПЕРВЫЙ..ПОСЛЕДНИЙ"},
      {"1001...1005", 0, 0, "ПЕРВЫЙ..ПОСЛЕДНИЙ"},
      {"1000", 0, 0, "Номер объекта после --image должен быть от 1001 до 32000"},
      {"32001", 0, 0, "Номер объекта после --image должен быть от 1001 до 32000"},
      {"abc", 0, 0, "Номер объекта после --image должен быть от 1001 до 32000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::variant<tx::ObjectRange, QString> parsed = tx::parseObjectRange(QString::fromUtf8(c.text));
    if (c.first == 0) {
      ASSERT_TRUE(std::holds_alternative<QString>(parsed));
      EXPECT_TRUE(std::get<QString>(parsed).contains(QString::fromUtf8(c.refusal))) << std::get<QString>(parsed).toStdString();
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<tx::ObjectRange>(parsed)) << std::get<QString>(parsed).toStdString();
    EXPECT_EQ(std::get<tx::ObjectRange>(parsed).first, c.first);
    EXPECT_EQ(std::get<tx::ObjectRange>(parsed).last, c.last);
  }
}

TEST(SeriesObjectRange, TheCommandLineTakesARangeWithAFolder) {
  const tx::ImageCommandOptions range =
      tx::parseImageCommand({"txrvkex", "--image", "1001..1005", "-o", "dir/", "--start-code", "2"});
  EXPECT_TRUE(range.error.isEmpty()) << range.error.toStdString();
  EXPECT_TRUE(range.range);
  EXPECT_EQ(range.objectNumber, 1001);
  EXPECT_EQ(range.lastObject, 1005);
  EXPECT_EQ(range.startCode, 2);
  const tx::ImageCommandOptions one = tx::parseImageCommand({"txrvkex", "--image=1234", "-o", "a.tsk"});
  EXPECT_FALSE(one.range);
  EXPECT_EQ(one.objectNumber, 1234);
  EXPECT_EQ(one.lastObject, 1234);
  EXPECT_EQ(tx::parseImageCommand({"txrvkex", "--image", "1001..1005"}).error,
            QStringLiteral("Укажите папку для образов: -o ПАПКА/"));
  EXPECT_TRUE(tx::parseImageCommand({"txrvkex", "--image", "1001..32001", "-o", "d/"}).error.contains(u"32000"));
}

TEST(SeriesNextObject, StepsWithinTheObjectNumbers) {
  struct Case {
    int written, step;
    std::optional<int> next;
  };
  const Case cases[] = {
      {1001, 1, 1002}, {1001, 10, 1011}, {31999, 1, 32000}, {31990, 10, 32000},
      {32000, 1, std::nullopt}, {31999, 2, std::nullopt}, {1001, 0, std::nullopt}, {1001, 40000, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(tx::nextSeriesObject(c.written, c.step), c.next) << c.written << '+' << c.step;
  EXPECT_TRUE(tx::seriesRangeEndMessage(31999, 2).contains(u"32001"));
}

TEST(SeriesLogLineOfATransmitter, NamesTheProgramTheObjectTheChipAndTheImage) {
  const tx::TxProgramInfo& program = *tx::findTxProgram("txrlk");
  tx::SeriesAttempt written;
  written.time = QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30));
  written.object = 1234;
  written.chip = QStringLiteral("AT89C2051");
  written.image = QByteArray("123456789");
  written.written = true;
  written.message = QStringLiteral("left out for a written device");
  const suite::SeriesLogLine line = tx::seriesLogLine(program, written);
  EXPECT_EQ(line.time, written.time);
  EXPECT_EQ(line.subject, QStringLiteral("txrlk"));
  EXPECT_EQ(line.target, QStringLiteral("1234"));
  EXPECT_EQ(line.parameter, QStringLiteral("Объект"));
  EXPECT_EQ(line.value, QStringLiteral("1234"));
  EXPECT_EQ(line.signature, QStringLiteral("AT89C2051"));
  ASSERT_TRUE(line.imageCrc);
  EXPECT_EQ(*line.imageCrc, 0xCBF43926u);  // CRC-32 of "123456789"
  EXPECT_EQ(line.outcome, suite::SeriesOutcome::Written);
  EXPECT_TRUE(line.message.isEmpty());

  tx::SeriesAttempt failed;
  failed.object = 1235;
  failed.message = QStringLiteral("Нет отклика от программатора");
  const suite::SeriesLogLine refused = tx::seriesLogLine(program, failed);
  EXPECT_EQ(refused.outcome, suite::SeriesOutcome::Failed);
  EXPECT_EQ(refused.message, failed.message);
  EXPECT_FALSE(refused.imageCrc);
  EXPECT_TRUE(refused.signature.isEmpty());
}

// The step to the next object for the three form kinds: no section, no
// question and the form's values; a saved section asks, "Да" restoring it,
// "Нет" keeping the form's values; a damaged section fails and leaves the
// number where it was.
TEST(SeriesMoveToNextObject, AsksOnlyWhereTheObjectIsSaved) {
  for (const char* id : {"txrvkex", "txrsk", "txorv"}) {
    SCOPED_TRACE(id);
    const tx::TxProgramInfo& program = *tx::findTxProgram(id);
    QTemporaryDir dir;
    const tx::SettingsPlace place{dir.filePath(QLatin1String(program.settingsFile)), {}, false};
    const auto sectionOf = [&](const tx::TxProgramModel& model) {
      tx::TSimpleIniFile scratch(dir.filePath(QStringLiteral("scratch.ini")));
      model.saveObject(scratch);
      QByteArray text = scratch.toBytes();
      return text.mid(text.indexOf("\r\n"));  // without the heading
    };
    // Object 1002 saved from a model whose values differ from a fresh one's.
    const std::unique_ptr<tx::TxProgramModel> saved = tx::makeProgramModel(program);
    saved->setObjectNumber(1002);
    ASSERT_TRUE(tx::runSettingsTask(place.path, {}, [&](tx::TSimpleIniFile& ini) {
      saved->saveObject(ini);
      ini.WriteInteger(QStringLiteral("Tx1002"), QStringLiteral("TimeTestHour"), 17);
    }).ok());
    std::unique_ptr<tx::TxProgramModel> restoredExpected = tx::makeProgramModel(program);
    restoredExpected->setObjectNumber(1002);
    ASSERT_TRUE(tx::readSettingsTask(place.path, {}, [&](const tx::TSimpleIniFile& ini) {
      restoredExpected->restoreObject(ini);
    }).ok());

    // The form's values at the next object: as if its number had been typed
    // into the form (a panel form's zone objects follow its own number).
    const std::unique_ptr<tx::TxProgramModel> typed = tx::makeProgramModel(program);
    typed->setObjectNumber(1001);
    typed->setObjectNumber(1002);
    const QByteArray formValues = sectionOf(*typed);

    for (const suite::MessageButton answer : {suite::Yes, suite::No}) {
      const std::unique_ptr<tx::TxProgramModel> model = tx::makeProgramModel(program);
      model->setObjectNumber(1001);
      suite::RecordingPrompt prompt;
      prompt.queueAnswer(answer);
      const suite::Result<tx::NextObjectValues> moved = tx::moveToNextObject(*model, place, prompt, 1002);
      ASSERT_TRUE(moved.ok()) << moved.message().toStdString();
      EXPECT_EQ(prompt.texts(), QStringList{tx::savedObjectQuestion(1002)});
      EXPECT_EQ(model->objectNumber(), 1002);
      if (answer == suite::Yes) {
        EXPECT_EQ(*moved, tx::NextObjectValues::Restored);
        EXPECT_EQ(sectionOf(*model), sectionOf(*restoredExpected));
        EXPECT_NE(sectionOf(*model), formValues);
      } else {
        EXPECT_EQ(*moved, tx::NextObjectValues::FormKept);
        EXPECT_EQ(sectionOf(*model), formValues);
      }
    }

    // Not saved: no question.
    const std::unique_ptr<tx::TxProgramModel> model = tx::makeProgramModel(program);
    model->setObjectNumber(1002);
    suite::RecordingPrompt prompt;
    const suite::Result<tx::NextObjectValues> moved = tx::moveToNextObject(*model, place, prompt, 1003);
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(*moved, tx::NextObjectValues::FormKept);
    EXPECT_TRUE(prompt.shown().empty());
    EXPECT_EQ(model->objectNumber(), 1003);

    // A damaged value in the saved section: "Да" fails, the number stays.
    ASSERT_TRUE(tx::runSettingsTask(place.path, {}, [&](tx::TSimpleIniFile& ini) {
      ini.WriteString(QStringLiteral("Tx1002"), QStringLiteral("TimeTestHour"), QStringLiteral("x7"));
    }).ok());
    prompt.queueAnswer(suite::Yes);
    model->setObjectNumber(1001);
    const suite::Result<tx::NextObjectValues> damaged = tx::moveToNextObject(*model, place, prompt, 1002);
    EXPECT_FALSE(damaged.ok());
    EXPECT_TRUE(damaged.message().contains(u"TimeTestHour")) << damaged.message().toStdString();
    EXPECT_EQ(model->objectNumber(), 1001);
  }
}

class ImageRange : public ::testing::Test {
 protected:
  void SetUp() override {
    places.settingsFile = dir.filePath(QStringLiteral("RVK_Ex.dat"));
    places.workingDir = dir.path();
    places.programDir = dir.path();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    out = dir.filePath(QStringLiteral("out"));
  }
  void save(int object) {
    tx::ZoneParameters p = txtest::zoneDefaults("txrvkex");
    p.objectNumber = object;
    p.keys = {txtest::keyText({1, 2, 3, 4, 5, std::uint8_t(object % 256)})};
    EXPECT_TRUE(tx::runSettingsTask(places.settingsFile, {}, [&](tx::TSimpleIniFile& ini) {
      tx::saveZoneSettings(ini, tx::zoneSettingFields(txtest::zoneForm("txrvkex")), p);
    }).ok());
  }
  int run(QStringList args) {
    args.prepend(QStringLiteral("txrvkex"));
    args << QStringLiteral("--simulate");
    errors.clear();
    printed.clear();
    QTextStream stream(&errors);
    QTextStream output(&printed);
    return tx::runImageCommand(*tx::findTxProgram("txrvkex"), tx::parseImageCommand(args), places, output, stream);
  }
  QString imagePath(int object) const { return tx::defaultImageFileName(out, "RVKEx", object); }
  QStringList outFiles() const { return QDir(out).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir dir;
  tx::ImageCommandPlaces places;
  QString out;
  QString errors;
  QString printed;
};

// Five saved objects: five files named as "В файл" names them, each the
// bytes --image of that one object writes; a line per object.
TEST_F(ImageRange, WritesOneImagePerObjectEqualToTheSingleImage) {
  for (int object = 1001; object <= 1005; ++object) save(object);
  ASSERT_EQ(run({"--image", "1001..1005", "-o", out + u'/'}), tx::ImageWritten) << errors.toStdString();
  EXPECT_TRUE(errors.isEmpty());
  EXPECT_EQ(outFiles().size(), 5);
  EXPECT_EQ(printed.count(u'\n'), 5);
  const QString lines = printed;
  for (int object = 1001; object <= 1005; ++object) {
    SCOPED_TRACE(object);
    const QByteArray fromRange = contents(imagePath(object));
    ASSERT_FALSE(fromRange.isEmpty());
    EXPECT_TRUE(lines.contains(QStringLiteral("Объект %1, код запуска 1: образ записан в %2")
                                   .arg(object)
                                   .arg(QDir::toNativeSeparators(imagePath(object)))))
        << lines.toStdString();
    const QString single = dir.filePath(QStringLiteral("single.tsk"));
    ASSERT_EQ(run({"--image", QString::number(object), "-o", single}), tx::ImageWritten) << errors.toStdString();
    EXPECT_EQ(contents(single), fromRange);
  }
  // The objects differ by their number and key: no two images alike.
  EXPECT_NE(contents(imagePath(1001)), contents(imagePath(1002)));
}

// One object of the range refused (never saved, or a file of its name that
// cannot be replaced): no file at all, and the message names the object and
// why; files there before are left as they were.
TEST_F(ImageRange, OneObjectRefusedWritesNone) {
  for (int object : {1001, 1002, 1004, 1005}) save(object);
  ASSERT_EQ(run({"--image", "1001..1005", "-o", out}), tx::ImageRefused);
  EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(u' ').toStdString();
  EXPECT_TRUE(errors.contains(QStringLiteral("Образы объектов 1001..1005 не записаны: объект 1003 — Объект 1003 не сохранён")))
      << errors.toStdString();
  EXPECT_TRUE(printed.isEmpty());

  save(1003);
  // A folder where object 1004's file would go: the write of the files fails.
  ASSERT_TRUE(QDir(out).mkdir(QStringLiteral("RVKEx1004.tsk")));
  ASSERT_EQ(run({"--image", "1001..1005", "-o", out}), tx::ImageRefused);
  EXPECT_EQ(outFiles(), QStringList());
  EXPECT_TRUE(errors.contains(QStringLiteral("RVKEx1004.tsk"))) << errors.toStdString();
  EXPECT_TRUE(printed.isEmpty());
}

// Refused before anything is written: a range past 32000 or upside down (a
// malformed command line), a folder that is not there or is a file.
TEST_F(ImageRange, BadRangesAndFoldersAreRefusedBeforeAnyFile) {
  save(31999);
  save(32000);
  struct Case {
    QStringList args;
    int exit;
    QString message;
  };
  const Case cases[] = {
      {{"--image", "31999..32001", "-o", out}, tx::ImageUsageError, QStringLiteral("выходит за объект 32000")},
      {{"--image", "32000..31999", "-o", out}, tx::ImageUsageError,
       QStringLiteral("первый объект больше последнего")},
      {{"--image", "1000..1002", "-o", out}, tx::ImageUsageError, QStringLiteral("от 1001 до 32000")},
      {{"--image", "31999..32000", "-o", dir.filePath(QStringLiteral("missing/"))}, tx::ImageRefused,
       QStringLiteral("Папка для образов не найдена")},
      {{"--image", "31999..32000", "-o", places.settingsFile}, tx::ImageRefused,
       QStringLiteral("Папка для образов не найдена")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    EXPECT_EQ(run(c.args), c.exit);
    EXPECT_TRUE(errors.contains(c.message)) << errors.toStdString();
    EXPECT_TRUE(outFiles().isEmpty());
  }
  ASSERT_EQ(run({"--image", "31999..32000", "-o", out}), tx::ImageWritten) << errors.toStdString();
  EXPECT_EQ(outFiles(), (QStringList{"RVKEx31999.tsk", "RVKEx32000.tsk"}));
}

}  // namespace
