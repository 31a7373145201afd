#include "core/ConfigurationDocuments.h"

#include "DeviceTestSupport.h"

#include "ProfileFile.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <deque>

namespace quellor {
namespace {

// Scripted dialogs and an inspector that only loads the configuration.
struct Script : DocumentDialogs, ParameterHost {
  std::deque<std::optional<int>> models;
  std::deque<std::optional<QString>> opens, saves;
  QStringList asked;
  int inspectors = 0;
  bool failLoad = false;
  QString mapMismatch;  // when set, the map does not fit and this is why

  std::optional<int> chooseModel() override { return take(models, "model"); }
  std::optional<QString> chooseFileToOpen() override { return take(opens, "open"); }
  std::optional<QString> chooseFileToSave() override { return take(saves, "save"); }
  suite::Result<std::int32_t> loadParameters(int, TDevices& device) override {
    if (!mapMismatch.isEmpty()) return suite::failure(mapMismatch);
    if (failLoad) return -10;
    if (const std::int32_t r = device.LoadFactoryImage(); r < 0) return r;
    if (device.FileName != kDefaultFileName) device.LoadConfiguration();
    ++inspectors;
    return 0;
  }
  void destroyInspector() override { --inspectors; }

  template <class T>
  T take(std::deque<T>& queue, const char* what) {
    asked << QString::fromLatin1(what);
    if (queue.empty()) return T{};
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

struct Documents : ::testing::Test {
  test::DeviceWorld world;
  TDeviceCatalogue catalogue{world.context};
  Script script;
  ConfigurationDocuments docs{catalogue, script, script, world.prompt};
  const int tarsel = static_cast<int>(ModelId::Tarsel);

  Documents() { catalogue.BuildCatalogue(); }
  TDevices* open() const { return catalogue.at(docs.IsOpened()); }
  void newTarsel() {
    script.models.push_back(tarsel);
    ASSERT_EQ(docs.CreateNewF(), 0);
  }
};

TEST_F(Documents, NewCreatesAFreshModifiedConfigurationAndNamesItInTheCaption) {
  script.models.push_back(std::nullopt);
  EXPECT_EQ(docs.CreateNewF(), 0);
  EXPECT_EQ(docs.IsOpened(), -1);
  EXPECT_EQ(docs.caption(), QStringLiteral("Конфигуратор"));

  newTarsel();
  EXPECT_EQ(docs.IsOpened(), tarsel);
  EXPECT_TRUE(open()->Modified);
  EXPECT_EQ(script.inspectors, 1);
  EXPECT_EQ(docs.caption(), QStringLiteral("Конфигуратор. Тарсель. "));
  EXPECT_TRUE(world.prompt.shown().empty());
}

TEST_F(Documents, NewWhileModifiedAsksForTheModelFirstAndCancelKeepsTheOldOne) {
  newTarsel();
  TDevices* before = open();
  before->Image.rom[0x2F20] = 0x42;
  script.models.push_back(static_cast<int>(ModelId::Kestra));
  world.prompt.queueAnswer(suite::Cancel);
  EXPECT_EQ(docs.CreateNewF(), -1);
  EXPECT_EQ(script.asked, (QStringList{QStringLiteral("model"), QStringLiteral("model")}));
  EXPECT_EQ(world.prompt.texts(), QStringList{QStringLiteral("Сохранить данные из Тарсель")});
  EXPECT_EQ(world.prompt.shown()[0].buttons, suite::Yes | suite::No | suite::Cancel);
  EXPECT_EQ(open(), before);
  EXPECT_EQ(open()->Image.rom[0x2F20], 0x42);

  // No: the catalogue is rebuilt, nothing of the old configuration survives.
  script.models.push_back(tarsel);
  world.prompt.queueAnswer(suite::No);
  EXPECT_EQ(docs.CreateNewF(), 0);
  EXPECT_NE(open()->Image.rom[0x2F20], 0x42);
  EXPECT_EQ(script.inspectors, 1);
}

TEST_F(Documents, SaveOfANewConfigurationAsksForANameThenSavesWithoutDialogs) {
  newTarsel();
  const QString file = world.path(QStringLiteral("a.tlc"));
  script.saves.push_back(file);
  EXPECT_EQ(docs.devSave(ConfigurationDocuments::SaveFlag, tarsel), 1);
  EXPECT_EQ(script.asked.last(), QStringLiteral("save"));
  EXPECT_FALSE(open()->Modified);
  EXPECT_EQ(docs.caption(), QStringLiteral("Конфигуратор. Тарсель. ") + file);
  EXPECT_EQ(GetTypeDevicesOfFile(catalogue, file), tarsel);

  open()->Modified = true;
  const qsizetype asked = script.asked.size();
  EXPECT_EQ(docs.devSave(ConfigurationDocuments::SaveFlag, tarsel), 1);
  EXPECT_EQ(script.asked.size(), asked);
  EXPECT_FALSE(QFileInfo::exists(world.path(QStringLiteral("a.BAK"))));
  EXPECT_TRUE(world.prompt.shown().empty());
}

TEST_F(Documents, SaveAsOntoAnExistingFileAsksAndKeepsABackup) {
  newTarsel();
  const QString file = world.path(QStringLiteral("a.tlc"));
  test::writeFile(file, "old");
  test::writeFile(world.path(QStringLiteral("a.BAK")), "older");

  script.saves.push_back(file);
  world.prompt.queueAnswer(suite::Cancel);
  EXPECT_EQ(docs.devSave(ConfigurationDocuments::NameFlag, tarsel), -1);
  EXPECT_EQ(test::readFile(file), QByteArray("old"));
  EXPECT_EQ(world.prompt.texts(),
            QStringList{QStringLiteral("Файл с именем \"a.tlc\" уже существует.\rЗаменить?")});
  EXPECT_EQ(world.prompt.shown()[0].buttons, suite::Ok | suite::Cancel);
  EXPECT_EQ(world.prompt.shown()[0].type, suite::MessageType::Confirmation);

  script.saves.push_back(file);
  world.prompt.queueAnswer(suite::Ok);
  EXPECT_EQ(docs.devSave(ConfigurationDocuments::NameFlag, tarsel), 1);
  EXPECT_EQ(test::readFile(world.path(QStringLiteral("a.BAK"))), QByteArray("old"));
  EXPECT_EQ(GetTypeDevicesOfFile(catalogue, file), tarsel);
}

TEST_F(Documents, BackupNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"/x/a.tlc", "/x/a.BAK"}, {"/x/a", "/x/a.BAK"}, {"/x/a.b.tlc", "/x/a.b.BAK"}, {"/x.d/a", "/x.d/a.BAK"}};
  for (const auto& [path, backup] : cases)
    EXPECT_EQ(backupFileName(QString::fromLatin1(path)), QString::fromLatin1(backup));
}

TEST_F(Documents, OpenedFilesCountAsModifiedAndClosingWithYesAlwaysAsksForAName) {
  newTarsel();
  const QString file = world.path(QStringLiteral("a.tlc"));
  script.saves.push_back(file);
  docs.devSave(ConfigurationDocuments::SaveFlag, tarsel);
  EXPECT_EQ(docs.devClose(), 1);  // saved: no prompt
  EXPECT_TRUE(world.prompt.shown().empty());
  EXPECT_EQ(docs.caption(), QStringLiteral("Конфигуратор"));
  EXPECT_EQ(script.inspectors, 0);

  script.opens.push_back(file);
  EXPECT_EQ(docs.devOpen(ConfigurationDocuments::OpenMode::Open, 0), 0);
  EXPECT_TRUE(open()->Modified);
  EXPECT_EQ(open()->FileName, file);
  EXPECT_EQ(docs.caption(), QStringLiteral("Конфигуратор. Тарсель. ") + file);

  // Yes on the close prompt shows the save dialog although the file is known.
  world.prompt.queueAnswer(suite::Yes);
  script.saves.push_back(std::nullopt);
  EXPECT_EQ(docs.devClose(), -1);
  EXPECT_EQ(script.asked.last(), QStringLiteral("save"));
  EXPECT_EQ(docs.IsOpened(), tarsel);

  world.prompt.queueAnswer(suite::Yes);
  script.saves.push_back(world.path(QStringLiteral("b.tlc")));
  EXPECT_EQ(docs.devClose(), 2);
  EXPECT_EQ(docs.IsOpened(), -1);
}

TEST_F(Documents, FilesOfUnknownModelsAndUnloadableConfigurations) {
  newTarsel();
  const QString unknown = world.path(QStringLiteral("u.tlc"));
  test::writeFile(unknown, "[DEVICES]\r\nType=TSomething\r\n");
  script.opens.push_back(unknown);
  world.prompt.queueAnswer(suite::No);
  EXPECT_EQ(docs.devOpen(ConfigurationDocuments::OpenMode::Open, 0), -2);
  EXPECT_EQ(docs.IsOpened(), -1);
  EXPECT_EQ(world.prompt.shown().size(), 1u);  // only the save prompt of the closed one

  const QString file = world.path(QStringLiteral("k.tlc"));
  test::writeFile(file, "[DEVICES]\r\nType=TKestra\r\n");
  script.opens.push_back(file);
  script.failLoad = true;
  EXPECT_EQ(docs.devOpen(ConfigurationDocuments::OpenMode::Open, 0), -5);
  EXPECT_EQ(world.prompt.texts().last(),
            QStringLiteral("Файл ") + file + QStringLiteral(" поврежден.\rЗагрузка невозможна."));
  EXPECT_EQ(docs.IsOpened(), -1);

  // A map that does not fit its model: the open ends with the map's text.
  script.failLoad = false;
  script.mapMismatch = QStringLiteral("Адрес 0x3000 вне образа памяти");
  script.opens.push_back(file);
  EXPECT_EQ(docs.devOpen(ConfigurationDocuments::OpenMode::Open, 0), -5);
  EXPECT_EQ(world.prompt.texts().last(), script.mapMismatch);
  EXPECT_EQ(docs.IsOpened(), -1);
  EXPECT_EQ(docs.devOpen(ConfigurationDocuments::OpenMode::New, -1), -1);
}

TEST_F(Documents, FilesThatCannotBeReadOrReplacedAreRefusedAndLeftAsTheyAre) {
  newTarsel();
  // Too large to be a configuration: the open says why instead of nothing.
  const QString big = world.path(QStringLiteral("big.tlc"));
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(ProfileFile::kMaxFileSize + 1));
  }
  script.opens.push_back(big);
  world.prompt.queueAnswer(suite::No);  // do not save the new one
  EXPECT_EQ(docs.devOpen(ConfigurationDocuments::OpenMode::Open, 0), -2);
  EXPECT_EQ(world.prompt.texts().last(),
            QStringLiteral("Не удалось прочитать файл %1: файл слишком большой").arg(big));

  // Save as onto a FIFO: never moved aside to make room, never replaced.
  newTarsel();
  const QString fifo = world.path(QStringLiteral("pipe.tlc"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  script.saves.push_back(fifo);
  EXPECT_EQ(docs.devSave(ConfigurationDocuments::NameFlag, tarsel), ConfigurationDocuments::kNotWritten);
  EXPECT_EQ(world.prompt.texts().last(),
            QStringLiteral("Не могу записать в %1\rПричина: %2.").arg(fifo, suite::notRegularFileReason()));
  EXPECT_FALSE(QFileInfo(fifo).isFile());
  EXPECT_FALSE(QFileInfo::exists(world.path(QStringLiteral("pipe.BAK"))));
  EXPECT_TRUE(open()->Modified);
}

TEST_F(Documents, AFailedSaveKeepsTheConfigurationModifiedAndOpen) {
  newTarsel();
  script.saves.push_back(world.path(QStringLiteral("missing/a.tlc")));
  EXPECT_EQ(docs.devSave(ConfigurationDocuments::SaveFlag, tarsel), ConfigurationDocuments::kNotWritten);
  EXPECT_EQ(world.prompt.texts().last(),
            QStringLiteral("Не могу записать в %1\rПричина: папка не найдена.").arg(world.path(QStringLiteral("missing/a.tlc"))));
  EXPECT_TRUE(open()->Modified);
  EXPECT_EQ(docs.IsOpened(), tarsel);
}

}  // namespace
}  // namespace quellor
