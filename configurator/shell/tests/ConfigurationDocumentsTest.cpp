#include "core/ConfigurationDocuments.h"

#include "DeviceTestSupport.h"

#include "ProfileFile.h"
#include "core/EditorLock.h"

#include <QCoreApplication>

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
  std::deque<ChangedFileAnswer> changedAnswers;
  std::deque<bool> readOnlyAnswers;
  QStringList holders;
  ChangedFileAnswer askFileChanged(const QString&) override {
    return answer(changedAnswers, "changed").value_or(ChangedFileAnswer::Cancel);
  }
  bool askOpenReadOnly(const QString&, const QString& holder) override {
    holders << holder;
    return answer(readOnlyAnswers, "read-only").value_or(false);
  }
  // The next scripted answer; nothing when the script has none left.
  template <class T>
  std::optional<T> answer(std::deque<T>& queue, const char* what) {
    asked << QString::fromLatin1(what);
    if (queue.empty()) return std::nullopt;
    T value = queue.front();
    queue.pop_front();
    return value;
  }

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

// --- Work kept: files changed elsewhere, one editor per file, recovery ----------

struct KeptWork : Documents {
  QString file = world.path(QStringLiteral("site.tlc"));
  KeptWork() {
    newTarsel();
    script.saves.push_back(file);
    EXPECT_EQ(docs.devSave(ConfigurationDocuments::SaveFlag, tarsel), 1);
    script.asked.clear();
  }
  // Another program writes the file: the same configuration with one byte changed.
  void changeOnDisk() {
    QByteArray bytes = test::readFile(file);
    bytes.replace("[DEVICES]", "[DEVICES]\r\nNote=changed elsewhere");
    test::writeFile(file, bytes);
  }
};

TEST_F(KeptWork, AFileChangedElsewhereIsNeverSavedOverWithoutTheQuestion) {
  using Answer = DocumentDialogs::ChangedFileAnswer;
  const struct {
    const char* what;
    Answer answer;
    std::int32_t saved;
    bool keptTheirs;  // the other program's file is still on disk
    bool editKept;    // the window's edit is still in the window
  } cases[] = {
      {"cancel leaves both", Answer::Cancel, -1, true, true},
      {"reload drops the window's edits", Answer::Reload, -1, true, false},
      {"overwrite writes the window's", Answer::Overwrite, 1, false, true},
  };
  for (const auto& c : cases) {
    open()->Image.rom[0x2F20] = 0x42;  // an edit made in the window
    open()->Modified = true;
    changeOnDisk();
    const QByteArray theirs = test::readFile(file);
    script.changedAnswers = {c.answer};
    script.asked.clear();
    EXPECT_EQ(docs.devSave(ConfigurationDocuments::SaveFlag, tarsel), c.saved) << c.what;
    EXPECT_EQ(script.asked.value(0), QStringLiteral("changed")) << c.what;
    EXPECT_EQ(test::readFile(file) == theirs, c.keptTheirs) << c.what;
    EXPECT_EQ(open()->Image.rom[0x2F20] == 0x42, c.editKept) << c.what;
    // Saved or reloaded: the file on disk is this window's again, and the
    // next save asks nothing.
    if (c.answer != Answer::Cancel) {
      script.asked.clear();
      open()->Modified = true;
      EXPECT_EQ(docs.devSave(ConfigurationDocuments::SaveFlag, tarsel), 1) << c.what;
      EXPECT_TRUE(script.asked.isEmpty()) << c.what;
    }
  }
}

TEST_F(KeptWork, BackInTheWindowEachChangeIsAskedAboutOnce) {
  docs.checkFileChanged();
  test::writeFile(file, test::readFile(file));  // touched, the same bytes
  docs.checkFileChanged();
  EXPECT_TRUE(script.asked.isEmpty());
  changeOnDisk();
  docs.checkFileChanged();
  docs.checkFileChanged();
  EXPECT_EQ(script.asked, QStringList{QStringLiteral("changed")}) << "Cancel: not asked again for the same change";
  // The save still asks: the change was left, not accepted.
  open()->Modified = true;
  EXPECT_EQ(docs.devSave(ConfigurationDocuments::SaveFlag, tarsel), -1);
  EXPECT_EQ(script.asked.size(), 2);
}

TEST_F(KeptWork, ASecondEditorOfTheFileOpensItReadOnlyOrNotAtAll) {
  // Another window (a lock held in this process counts as another) has the file.
  ASSERT_EQ(docs.devClose(), 1);
  const suite::EditorLock other = suite::EditorLock::take(file, QStringLiteral("Quellor"));
  ASSERT_TRUE(other.held());

  script.opens.push_back(file);
  script.readOnlyAnswers = {false};
  EXPECT_EQ(docs.devOpen(ConfigurationDocuments::OpenMode::Open, 0), -1);
  EXPECT_EQ(docs.IsOpened(), -1);
  EXPECT_EQ(script.holders.value(0), QStringLiteral("Quellor (процесс %1)").arg(QCoreApplication::applicationPid()));

  script.opens.push_back(file);
  script.readOnlyAnswers = {true};
  ASSERT_EQ(docs.devOpen(ConfigurationDocuments::OpenMode::Open, 0), 0);
  EXPECT_TRUE(docs.readOnly());
  EXPECT_TRUE(docs.caption().endsWith(QStringLiteral(" (только чтение)")));
  const QByteArray before = test::readFile(file);
  open()->Modified = true;
  EXPECT_EQ(docs.devSave(ConfigurationDocuments::SaveFlag, tarsel), -1);
  EXPECT_TRUE(world.prompt.texts().last().contains(QStringLiteral("открыт только для чтения")));
  EXPECT_EQ(test::readFile(file), before);
  // Under another name it saves, and is this window's own from then on.
  const QString copy = world.path(QStringLiteral("copy.tlc"));
  script.saves.push_back(copy);
  EXPECT_EQ(docs.devSave(ConfigurationDocuments::NameFlag, tarsel), 1);
  EXPECT_FALSE(docs.readOnly());
  EXPECT_EQ(suite::EditorLock::take(copy, QStringLiteral("Quellor")).state(), suite::EditorLock::State::HeldByOther);
}

TEST_F(KeptWork, RecoveredEditsOpenAsAnUnsavedDocumentOfTheirFile) {
  open()->Image.rom[0x2F20] = 0x42;
  const QByteArray text = open()->newConfigurationBytes();
  const QByteArray onDisk = test::readFile(file);
  ASSERT_EQ(docs.devClose(), 1);  // not modified as far as the documents know

  ASSERT_EQ(docs.openRecovered(QStringLiteral("TTarsel"), text, file), 0);
  EXPECT_EQ(docs.IsOpened(), tarsel);
  EXPECT_EQ(open()->FileName, file);
  EXPECT_TRUE(open()->Modified);
  EXPECT_EQ(test::readFile(file), onDisk) << "not saved over its file";
  EXPECT_EQ(open()->newConfigurationBytes(), text);
  EXPECT_EQ(docs.openRecovered(QStringLiteral("TNothing"), text, file), -2);
}

}  // namespace
}  // namespace quellor
