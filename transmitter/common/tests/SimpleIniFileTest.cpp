/*
 * Tests the settings-file layer built on TSimpleIniFile, run through the settings tasks that read
 * or change a file and return a Result whose message explains any failure. The fixture gives each
 * test its own temporary folder, with put writing raw bytes and contents reading them back. The
 * tests cover key lookup, when a save writes to disk, how damaged or unusable files end a task
 * without touching disk, how resolveSettingsPlace picks between the program's folder and the user
 * folder, and how takeSettingsLock lets only one program write a given file.
 */
#include "core/Cp1251.h"
#include "core/EditorLock.h"
#include "SettingsLocation.h"
#include "TSimpleIniFile.h"

#include "SmallFilesystem.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class IniFile : public ::testing::Test {
 protected:
  // Resolves a name inside the temporary folder; a name with a subfolder such as "sub/new.dat"
  // gives a nested path that put cannot open until that folder exists.
  QString path(const char* name = "RVK_Ex.dat") const { return dir.filePath(QLatin1String(name)); }
  // Replaces the whole file with raw bytes; a failed ASSERT here returns from this helper only,
  // not from the calling test.
  void put(const QByteArray& bytes, const char* name = "RVK_Ex.dat") {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A file that cannot be opened reads as "<missing>", so it never matches an expected empty file.
  QByteArray contents(const char* name = "RVK_Ex.dat") const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Removed together with the fixture, so each test starts from an empty folder.
  QTemporaryDir dir;
};

// The rules themselves are the engine's (common/tests/IniTextTest.cpp); these
// show the settings files use its verbatim set of them, and the layer's own
// additions: integers and bytes, the modified flag, comment keys.
TEST_F(IniFile, ReadsAndWritesByTheVerbatimRules) {
  // The file has a lowercase section name, a Cyrillic key in CP1251, a key with a leading space, a
  // blank line and a header written with a trailing space.
  put(suite::encodeCp1251(QStringLiteral("[common]\r\nМинВоды=1\r\ncomport=3\r\n b=2\r\n\r\n[T] \r\nt=5\r\n")));
  tx::TSimpleIniFile ini(path());
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("COMMON"), QStringLiteral("ComPort"), 1), 3);
  // Case is ignored in the Cyrillic letters too, not only in ASCII.
  EXPECT_EQ(ini.ReadByte(QStringLiteral("Common"), QStringLiteral("мИНвОДЫ"), 0), 1);
  // The stored key is " b" with a leading space, so "b" does not match it and the default 42 comes
  // back.
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Common"), QStringLiteral("b"), 42), 42);
  // "[T] " with its trailing space is not taken as a header, so t=5 still belongs to common.
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Common"), QStringLiteral("t"), 0), 5);
  EXPECT_TRUE(ini.SectionExists(QStringLiteral("COMMON")));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("T")));
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("T"), QStringLiteral("t")));
  EXPECT_FALSE(ini.modified());
  ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("COMPORT"), 4);
  // Writing an empty value removes the existing t=5 line instead of leaving "t=".
  ini.WriteString(QStringLiteral("Common"), QStringLiteral("t"), {});
  ini.WriteString(QStringLiteral("Common"), QStringLiteral("new"), QStringLiteral("x"));
  EXPECT_TRUE(ini.modified());
  // The rewritten key keeps its spelling "comport", and the new key is added after the section's
  // last line, which is the "[T] " line.
  EXPECT_EQ(ini.toBytes(),
            suite::encodeCp1251(QStringLiteral("[common]\r\nМинВоды=1\r\ncomport=4\r\n b=2\r\n\r\n[T] \r\nnew=x\r\n")));
}

TEST_F(IniFile, WritesIntegersAndBytesAndMarksTheFileModified) {
  struct Case {
    const char* name;
    std::function<void(tx::TSimpleIniFile&)> edit;
    QByteArray after;
  };
  const QString s = QStringLiteral("S");
  // Cases share the starting file "[S] a=1 A=2", whose keys differ only in case; in the first case
  // 0x1FE is 510 and keeping its low 8 bits gives 0xFE, which is 254.
  const Case cases[] = {
      {"byte is taken to 8 bits", [&](tx::TSimpleIniFile& i) { i.WriteByte(s, QStringLiteral("b"), 0x1FE); },
       "[S]\r\na=1\r\nA=2\r\nb=254\r\n"},
      {"negative integer", [&](tx::TSimpleIniFile& i) { i.WriteInteger(s, QStringLiteral("n"), -7); },
       "[S]\r\na=1\r\nA=2\r\nn=-7\r\n"},
      {"delete removes the first line with the key", [&](tx::TSimpleIniFile& i) { i.DeleteKey(s, QStringLiteral("a")); },
       "[S]\r\nA=2\r\n"},
      {"empty value removes an existing key", [&](tx::TSimpleIniFile& i) { i.WriteString(s, QStringLiteral("a"), {}); },
       "[S]\r\nA=2\r\n"},
  };
  for (const Case& c : cases) {
    // Each case writes the file again, so one case's save never affects the next.
    put("[S]\r\na=1\r\nA=2\r\n");
    tx::TSimpleIniFile ini(path());
    c.edit(ini);
    EXPECT_TRUE(ini.modified()) << c.name;
    ini.save();
    EXPECT_EQ(contents(), c.after) << c.name;
  }
}

// A key that begins with ';' is present for ValueExists, but reads always return the caller's
// default.
TEST_F(IniFile, ACommentKeyIsNeverReadButExists) {
  put("[S]\r\n;k=1\r\nempty=\r\n");
  tx::TSimpleIniFile ini(path());
  const QString s = QStringLiteral("S");
  EXPECT_EQ(ini.ReadString(s, QStringLiteral(";k"), QStringLiteral("def")), QStringLiteral("def"));
  EXPECT_TRUE(ini.ValueExists(s, QStringLiteral(";k")));
  // A present key with an empty value reads as an empty string, not as the default.
  EXPECT_EQ(ini.ReadString(s, QStringLiteral("empty"), QStringLiteral("def")), QString());
  EXPECT_FALSE(ini.modified());
}

// Reads and deletes of absent keys leave modified false, and save then leaves the file alone; any
// write, even of the same value, sets modified and makes save rewrite the file.
TEST_F(IniFile, UnchangedWriteStillSavesButReadingDoesNot) {
  // LF line ends on disk: a rewrite shows as CR LF.
  put("[S]\na=1\n");
  {
    tx::TSimpleIniFile ini(path());
    ini.ReadString(QStringLiteral("S"), QStringLiteral("a"), {});
    ini.DeleteKey(QStringLiteral("S"), QStringLiteral("absent"));
    EXPECT_FALSE(ini.modified());
    ini.save();
  }
  // The LF line ends are still there, which shows this save did not write the file.
  EXPECT_EQ(contents(), QByteArray("[S]\na=1\n"));
  tx::TSimpleIniFile ini(path());
  ini.WriteString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
  EXPECT_TRUE(ini.modified());
  ini.save();
  EXPECT_EQ(contents(), QByteArray("[S]\r\na=1\r\n"));
}

// A missing file reads as empty, so the default 1 comes back; saving creates the missing "sub"
// folder and writes keys with the spelling used in the write.
TEST_F(IniFile, MissingFileReadsEmptyAndIsCreatedByTheFirstSave) {
  EXPECT_TRUE(tx::runSettingsTask(path("sub/new.dat"), {}, [](tx::TSimpleIniFile& ini) {
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Common"), QStringLiteral("ComPort"), 1), 1);
    ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("ComPort"), 1);
  }).ok());
  EXPECT_EQ(contents("sub/new.dat"), QByteArray("[Common]\r\nComPort=1\r\n"));
}

// Content above the first header makes the task fail; the message names the problem and the line
// number, and the write inside the task is never saved.
TEST_F(IniFile, LineAboveTheFirstHeaderEndsTheTaskWithAMessageAndWritesNothing) {
  const QByteArray bad("ComPort=1\r\n[Common]\r\n");
  put(bad);
  const suite::Result<void> task =
      tx::runSettingsTask(path(), {}, [](tx::TSimpleIniFile& ini) { ini.WriteString("Common", "a", "b"); });
  ASSERT_FALSE(task.ok()) << "no error";
  EXPECT_TRUE(task.message().contains(QStringLiteral("перед первым заголовком"))) << task.message().toStdString();
  EXPECT_TRUE(task.message().contains(QStringLiteral("строка 1")));
  EXPECT_EQ(contents(), bad);
}

TEST_F(IniFile, AFileThatIsNoSettingsFileOrCannotBeSavedEndsTheTaskAndKeepsTheOldFile) {
  // A FIFO would block the program at start-up, a huge file would take its
  // memory: both are refused before they are read.
  const QString fifo = path("fifo.dat");
  // The named pipe is a real FIFO that has no writer, so opening it for reading would wait.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  {
    QFile f(path("huge.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only one byte over the limit is needed for the size check to refuse the file.
    ASSERT_TRUE(f.resize(tx::TSimpleIniFile::kMaxFileSize + 1));
  }
  struct Case {
    QString path;
    const char* reason;
  };
  const Case cases[] = {{fifo, "это не обычный файл"}, {path("huge.dat"), "файл слишком большой"}};
  for (const Case& c : cases) {
    const suite::Result<void> read = tx::readSettingsTask(c.path, {}, [](const tx::TSimpleIniFile&) {});
    EXPECT_FALSE(read.ok()) << "no error for " << c.path.toStdString();
    EXPECT_TRUE(read.message().contains(QString::fromUtf8(c.reason))) << read.message().toStdString();
  }

  // A full disk: the save says so and the old file stays whole.
  suite::test::SmallFilesystem disk(64);
  // Mounting may need rights the test run lacks; the disk-full part is skipped then, while the
  // FIFO and size checks above have already run.
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small filesystem here";
  const QString file = disk.path(QStringLiteral("RVK_Ex.dat"));
  const QByteArray old = "[Common]\r\nComPort=1\r\n";
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  // With the disk filled, the 20000-character value below cannot fit, so the save must fail.
  disk.fill();
  const suite::Result<void> saved = tx::runSettingsTask(file, {}, [](tx::TSimpleIniFile& ini) {
    ini.WriteString(QStringLiteral("Tx1"), QStringLiteral("Pad"), QString(20000, u'p'));
  });
  EXPECT_FALSE(saved.ok()) << "no error";
  EXPECT_TRUE(saved.message().contains(QStringLiteral("нет места на диске"))) << saved.message().toStdString();
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The failed save leaves the earlier contents byte for byte.
  EXPECT_EQ(f.readAll(), old);
}

TEST_F(IniFile, NumberThatDoesNotConvertEndsTheTaskAndWritesNothing) {
  const QByteArray file("[Common]\r\nComPort=COM2\r\n");
  put(file);
  // Only plain decimal text in int range converts: spaces around the digits, an empty value, an
  // overflowing number, a lone sign and hex notation all fail the task.
  for (const char* text : {"COM2", " 2", "2 ", "", "99999999999", "+", "0x10"}) {
    put(QByteArray("[Common]\r\nComPort=") + text + "\r\n");
    const suite::Result<void> read = tx::readSettingsTask(path(), {}, [](const tx::TSimpleIniFile& ini) {
      (void)ini.ReadInteger(QStringLiteral("Common"), QStringLiteral("ComPort"), 1);
    });
    EXPECT_FALSE(read.ok()) << text;
    EXPECT_TRUE(read.message().contains(QStringLiteral("не является целым числом"))) << read.message().toStdString();
  }
  put(file);
  // The write comes before the failing read, and the file still stays unchanged, so a task that
  // fails saves nothing it wrote.
  const suite::Result<void> task = tx::runSettingsTask(path(), {}, [](tx::TSimpleIniFile& ini) {
    ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("X"), 1);
    ini.ReadInteger(QStringLiteral("Common"), QStringLiteral("ComPort"), 1);
  });
  EXPECT_FALSE(task.ok());
  EXPECT_EQ(contents(), file);
  // The numbers themselves are the engine's table; the layer takes them as they are.
  int v = 0;
  EXPECT_TRUE(tx::parseDecimalInt(QStringLiteral("-2147483648"), &v));
  // INT_MIN is written as -2147483647 - 1 because 2147483648 by itself does not fit in an int.
  EXPECT_EQ(v, -2147483647 - 1);
  EXPECT_FALSE(tx::parseDecimalInt(QStringLiteral("2147483648"), &v));
}

TEST_F(IniFile, SettingsFileGoesBesideTheProgramOrToTheUserFolder) {
  const QString programDir = dir.filePath(QStringLiteral("bin"));
  const QString userDir = dir.filePath(QStringLiteral("config/quellor/txrvkex"));
  QDir().mkpath(programDir);
  // The program folder exists and can be written, so the file is placed beside the program.
  const tx::SettingsPlace writable = tx::resolveSettingsPlace(programDir, userDir, QStringLiteral("RVK_Ex.dat"));
  EXPECT_EQ(writable.path, QDir(programDir).filePath(QStringLiteral("RVK_Ex.dat")));
  EXPECT_FALSE(writable.inUserFolder);

  // A program folder that does not exist sends the file to the user folder.
  const tx::SettingsPlace missing =
      tx::resolveSettingsPlace(dir.filePath(QStringLiteral("no-such")), userDir, QStringLiteral("RVK_Ex.dat"));
  EXPECT_TRUE(missing.inUserFolder);
  EXPECT_EQ(missing.path, QDir(userDir).filePath(QStringLiteral("RVK_Ex.dat")));

}

// Installed under a prefix (share/quellor beside bin), a program keeps its
// settings in the user's folder even when it may write its own folder, as
// when run by root: nothing is written below /usr at run time.
TEST_F(IniFile, AnInstalledProgramNeverSavesBesideItselfEvenWhenItCould) {
  // A "usr/share/quellor" folder next to "usr/bin" marks the program as installed.
  const QString programDir = dir.filePath(QStringLiteral("usr/bin"));
  const QString userDir = dir.filePath(QStringLiteral("config/quellor/txrvkex"));
  ASSERT_TRUE(QDir().mkpath(programDir) && QDir().mkpath(dir.filePath(QStringLiteral("usr/share/quellor"))));
  for (const bool shipped : {false, true}) {
    SCOPED_TRACE(shipped ? "a file shipped beside the program" : "no file beside the program");
    if (shipped) put("[Common]\r\nComPort=3\r\n", "usr/bin/RVK_Ex.dat");
    const tx::SettingsPlace place = tx::resolveSettingsPlace(programDir, userDir, QStringLiteral("RVK_Ex.dat"));
    EXPECT_TRUE(place.inUserFolder);
    EXPECT_EQ(place.path, QDir(userDir).filePath(QStringLiteral("RVK_Ex.dat")));
    // readFallback points to a shipped file only when one exists beside the program, so the first
    // read can still find settings that were shipped.
    EXPECT_EQ(place.readFallback, shipped ? QDir(programDir).filePath(QStringLiteral("RVK_Ex.dat")) : QString());
  }
}

TEST_F(IniFile, InstalledProgramReadsTheShippedFileAndSavesToTheUserFolder) {
  const QString programDir = dir.filePath(QStringLiteral("bin"));
  const QString userDir = dir.filePath(QStringLiteral("config/quellor/txrvkex"));
  QDir().mkpath(programDir);
  // Root ignores the folder's missing write permission, so the folder would stay writable and the
  // test would show nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the super-user";
  put("[Common]\r\nComPort=3\r\n", "bin/RVK_Ex.dat");
  // With the program folder made read-only, the place moves to the user folder even though no
  // share folder exists here.
  QFile::setPermissions(programDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const tx::SettingsPlace installed = tx::resolveSettingsPlace(programDir, userDir, QStringLiteral("RVK_Ex.dat"));
  EXPECT_TRUE(installed.inUserFolder);
  EXPECT_TRUE(tx::runSettingsTask(installed.path, installed.readFallback, [](tx::TSimpleIniFile& ini) {
    // The value 3 comes from the shipped file through readFallback, because the user folder has no
    // file yet.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Common"), QStringLiteral("ComPort"), 1), 3);
    ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("ComPort"), 3);
  }).ok());
  // Write permission is restored so the temporary folder can be deleted at the end of the test.
  QFile::setPermissions(programDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_TRUE(QFileInfo::exists(installed.path));
}

// Points the runtime folder (where the locks are) elsewhere for one test.
class RuntimeFolderForTest {
 public:
  // Keeps both whether the variable was set and its old value, so an unset variable is unset again
  // rather than set to empty.
  RuntimeFolderForTest() : had_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), old_(qgetenv("XDG_RUNTIME_DIR")) {}
  ~RuntimeFolderForTest() {
    if (had_)
      qputenv("XDG_RUNTIME_DIR", old_);
    else
      qunsetenv("XDG_RUNTIME_DIR");
  }
  void set(const QString& folder) { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder)); }

 private:
  bool had_;
  QByteArray old_;
};

// One program writes a settings file: the place of a program that finds the
// file's lock held by another only reads it (its settings tasks run on the
// file as read, damaged files still fail them, nothing is saved); a free
// lock, or none to be had, leaves the program writing as before.
TEST_F(IniFile, TheSettingsFileIsWrittenOnlyByTheProgramHoldingItsLock) {
  // readOnly is the expected outcome: only a lock held by someone else makes the place read-only.
  struct Case {
    const char* name;
    bool runtimeFolder;
    bool otherHolds;
    bool readOnly;
  };
  const Case cases[] = {
      {"the lock is free", true, false, false},
      {"another program holds it", true, true, true},
      {"no runtime folder to lock in", false, false, false},
  };
  RuntimeFolderForTest runtime;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("[Common]\r\nComPort=3\r\n");
    // A file where the runtime folder should be: no lock can be made.
    runtime.set(c.runtimeFolder ? dir.filePath(QStringLiteral("runtime")) : path());
    suite::EditorLock other;
    if (c.otherHolds) {
      // The other lock is taken in this same process, so otherWriter names this process's pid.
      other = suite::EditorLock::take(path(), QStringLiteral("txrvkex"));
      ASSERT_TRUE(other.held());
    }
    tx::SettingsPlace place{path(), {}, false};
    tx::takeSettingsLock(place, QStringLiteral("txrvkex"));
    EXPECT_EQ(place.readOnly(), c.readOnly);
    EXPECT_EQ(place.otherWriter,
              c.otherHolds ? QStringLiteral("txrvkex (процесс %1)").arg(QCoreApplication::applicationPid()) : QString());
    // The place holds a lock only when a runtime folder exists and nobody else holds the lock.
    EXPECT_EQ(place.lock != nullptr, c.runtimeFolder && !c.otherHolds);
    // Taken again, a held lock is kept, not found held by this place.
    tx::takeSettingsLock(place, QStringLiteral("txrvkex"));
    EXPECT_EQ(place.readOnly(), c.readOnly);

    int read = 0;
    // A read-only place still runs the task and reads the file; only the save is skipped.
    EXPECT_TRUE(tx::runSettingsTask(place, [&](tx::TSimpleIniFile& ini) {
      read = ini.ReadInteger(QStringLiteral("Common"), QStringLiteral("ComPort"), 1);
      ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("ComPort"), 7);
      ini.WriteInteger(QStringLiteral("Tx1001"), QStringLiteral("Zone1"), 1);
    }).ok());
    EXPECT_EQ(read, 3);
    EXPECT_EQ(contents(), c.readOnly ? QByteArray("[Common]\r\nComPort=3\r\n")
                                     : QByteArray("[Common]\r\nComPort=7\r\n[Tx1001]\r\nZone1=1\r\n"));

    // A damaged file fails the task even for a read-only place, and the file stays as it was.
    put("ComPort=3\r\n[Common]\r\n");
    const suite::Result<void> damaged = tx::runSettingsTask(place, [](tx::TSimpleIniFile&) {});
    EXPECT_FALSE(damaged.ok());
    EXPECT_FALSE(damaged.message().isEmpty());
    EXPECT_EQ(contents(), QByteArray("ComPort=3\r\n[Common]\r\n"));

    // The lock goes with the last copy of the place.
    place = {};
  }
}

// A settings file the first start has not made yet is locked as it will be
// once it exists, even where its folder is reached through a symbolic link.
TEST_F(IniFile, ASettingsFileNotMadeYetIsLockedAsOnceMade) {
  // Only the first place holds the lock here; each later place is checked against it.
  RuntimeFolderForTest runtime;
  runtime.set(dir.filePath(QStringLiteral("runtime")));
  ASSERT_TRUE(QDir().mkpath(path("real")));
  ASSERT_TRUE(QFile::link(path("real"), path("link")));
  // Locked through the link before the file exists; the task then creates the file in "real".
  tx::SettingsPlace first{QDir(path("link")).filePath(QStringLiteral("RVK_Ex.dat")), {}, false};
  tx::takeSettingsLock(first, QStringLiteral("txrvkex"));
  ASSERT_FALSE(first.readOnly());
  ASSERT_TRUE(tx::runSettingsTask(first, [](tx::TSimpleIniFile& ini) {
    ini.WriteInteger(QStringLiteral("Common"), QStringLiteral("ComPort"), 1);
  }).ok());
  for (const char* folder : {"real", "link"}) {
    SCOPED_TRACE(folder);
    tx::SettingsPlace second{QDir(path(folder)).filePath(QStringLiteral("RVK_Ex.dat")), {}, false};
    tx::takeSettingsLock(second, QStringLiteral("txrvkex"));
    // The file reached through either spelling of its folder matches the first place's lock, so
    // both later places are read-only.
    EXPECT_TRUE(second.readOnly());
  }
}

}  // namespace
