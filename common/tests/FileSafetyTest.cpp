#include "core/AtomicFile.h"
#include "core/RegularFileReader.h"
#include "core/SameFile.h"

#include "SmallFilesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Only the named files are in the folder: no temporary copy was left behind.
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool isFifo(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

void makeFifo(const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }

// A write call that gives out after 100 bytes, as a full disk does.
ssize_t writeUntilFull(int fd, const void* data, size_t size) {
  static size_t written = 0;
  if (fd < 0) {  // reset
    written = 0;
    return 0;
  }
  if (written >= 100) {
    errno = ENOSPC;
    return -1;
  }
  const size_t n = std::min<size_t>(size, 100 - written);
  written += n;
  return ::write(fd, data, n);
}

TEST(AtomicFile, AFullDiskKeepsTheOldFileAndSaysWhy) {
  const QByteArray old = "[DEVICES]\r\nType=TTarsel\r\n";
  const QByteArray bigger(20 * 1024, 'n');

  // A real full filesystem where this process may mount one.
  suite::test::SmallFilesystem disk(64);
  if (disk.mounted()) {
    const QString file = disk.path(QStringLiteral("a.tlc"));
    put(file, old);
    disk.fill();
    const suite::WriteResult result = suite::writeFileAtomically(file, bigger);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.reason, QStringLiteral("нет места на диске"));
    EXPECT_EQ(result.failedPath, file);
    EXPECT_EQ(contentOf(file), old);
    EXPECT_EQ(filesIn(disk.path({})), (QStringList{QStringLiteral(".filler"), QStringLiteral("a.tlc")}));
  }

  // The same fault injected at the write call, wherever the test runs.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.tlc"));
  put(file, old);
  writeUntilFull(-1, nullptr, 0);
  suite::setWriteCallForTesting(writeUntilFull);
  const suite::WriteResult result = suite::writeFileAtomically(file, bigger);
  suite::setWriteCallForTesting(nullptr);
  EXPECT_EQ(result.message(), QStringLiteral("Не удалось записать файл %1: нет места на диске").arg(file));
  EXPECT_EQ(contentOf(file), old);
  EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("a.tlc")});
}

TEST(AtomicFile, ReplacesARegularFileThroughALinkAndKeepsItsRights) {
  QTemporaryDir dir;
  const QString real = dir.filePath(QStringLiteral("real.tlc"));
  const QString link = dir.filePath(QStringLiteral("link.tlc"));
  put(real, "old");
  QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  ASSERT_TRUE(QFile::link(real, link));

  ASSERT_TRUE(suite::writeFileAtomically(link, "new").ok());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(contentOf(real), QByteArray("new"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("link.tlc"), QStringLiteral("real.tlc")}));

  // A new file is created, and a missing folder is a reason, not a crash.
  ASSERT_TRUE(suite::writeFileAtomically(dir.filePath(QStringLiteral("new.bin")), "x").ok());
  EXPECT_EQ(suite::writeFileAtomically(dir.filePath(QStringLiteral("no/new.bin")), "x").reason,
            QStringLiteral("папка не найдена"));
}

TEST(AtomicFile, RefusesTargetsThatAreNotRegularFiles) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("fifo"));
  const QString folder = dir.filePath(QStringLiteral("folder.hex"));
  const QString linkToFifo = dir.filePath(QStringLiteral("link.hex"));
  makeFifo(fifo);
  ASSERT_TRUE(QDir().mkdir(folder));
  ASSERT_TRUE(QFile::link(fifo, linkToFifo));
  for (const QString& target : {fifo, folder, linkToFifo, QStringLiteral("/dev/null")}) {
    const suite::WriteResult result = suite::writeFileAtomically(target, "image");
    EXPECT_EQ(result.reason, suite::notRegularFileReason()) << target.toStdString();
  }
  EXPECT_TRUE(isFifo(fifo));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
}

TEST(AtomicFile, SeveralFilesAreWrittenAllOrNone) {
  QTemporaryDir dir;
  const QString rom = dir.filePath(QStringLiteral("rom.hex"));
  const QString eep = dir.filePath(QStringLiteral("eep.hex"));
  put(rom, "old rom");

  // The second target cannot be written: the first keeps its old content.
  ASSERT_TRUE(QDir().mkdir(eep));
  suite::WriteResult result = suite::writeFilesAtomically({{rom, "new rom"}, {eep, "new eep"}});
  EXPECT_EQ(result.failedPath, eep);
  EXPECT_EQ(contentOf(rom), QByteArray("old rom"));

  ASSERT_TRUE(QDir().rmdir(eep));
  result = suite::writeFilesAtomically({{rom, "new rom"}, {eep, "new eep"}});
  ASSERT_TRUE(result.ok()) << result.reason.toStdString();
  EXPECT_EQ(contentOf(rom), QByteArray("new rom"));
  EXPECT_EQ(contentOf(eep), QByteArray("new eep"));
  EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("eep.hex"), QStringLiteral("rom.hex")}));
}

TEST(AtomicFile, ACreatedFileNeverTakesTheNameOfAnother) {
  QTemporaryDir dir;
  const QString taken = dir.filePath(QStringLiteral("taken.tlc"));
  const QString broken = dir.filePath(QStringLiteral("broken.tlc"));
  put(taken, "first");
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere.tlc")), broken));
  struct Case {
    QString path;
    int error;
  };
  const Case cases[] = {
      {dir.filePath(QStringLiteral("new.tlc")), 0},
      {taken, EEXIST},
      {broken, EEXIST},  // a link is not followed: nothing appears where it points
      {dir.filePath(QStringLiteral("no/new.tlc")), ENOENT},
  };
  for (const Case& c : cases) {
    const suite::WriteResult result = suite::createFileAtomically(c.path, "second");
    EXPECT_EQ(result.error, c.error) << c.path.toStdString();
    EXPECT_EQ(result.ok(), c.error == 0) << c.path.toStdString();
  }
  EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("new.tlc"))), QByteArray("second"));
  EXPECT_EQ(contentOf(taken), QByteArray("first"));
  EXPECT_EQ(filesIn(dir.path()),
            (QStringList{QStringLiteral("broken.tlc"), QStringLiteral("new.tlc"), QStringLiteral("taken.tlc")}));
}

TEST(SameFile, FindsOneFileUnderAnyOfItsNames) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.tlc"));
  put(file, "a");
  put(dir.filePath(QStringLiteral("b.tlc")), "b");
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  ASSERT_TRUE(QFile::link(file, dir.filePath(QStringLiteral("soft.tlc"))));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("later.tlc")), dir.filePath(QStringLiteral("to-later.tlc"))));
  const QByteArray hard = QFile::encodeName(dir.filePath(QStringLiteral("hard.tlc")));
  ASSERT_EQ(::link(QFile::encodeName(file).constData(), hard.constData()), 0);
  const struct {
    const char* first;
    const char* second;
    bool same;
  } cases[] = {
      {"a.tlc", "sub/../a.tlc", true},     {"a.tlc", "soft.tlc", true}, {"a.tlc", "hard.tlc", true},
      {"later.tlc", "to-later.tlc", true}, {"a.tlc", "b.tlc", false},   {"new.tlc", "sub/new.tlc", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(suite::sameFile(dir.filePath(QLatin1String(c.first)), dir.filePath(QLatin1String(c.second))), c.same)
        << c.first << " " << c.second;
  EXPECT_FALSE(suite::sameFile(file, QString()));
}

TEST(RegularFileReader, ReadsRegularFilesUpToTheLimitAndRefusesTheRest) {
  QTemporaryDir dir;
  const QString small = dir.filePath(QStringLiteral("small"));
  const QString atLimit = dir.filePath(QStringLiteral("limit"));
  const QString large = dir.filePath(QStringLiteral("large"));
  const QString fifo = dir.filePath(QStringLiteral("fifo"));
  put(small, "abc");
  put(atLimit, QByteArray(64, 'x'));
  {
    // Sparse: the size is there without the bytes.
    QFile f(large);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(100LL * 1024 * 1024));
  }
  makeFifo(fifo);  // nobody writes to it: a reader that opens it waits forever

  struct Case {
    QString path;
    suite::ReadFailure failure;
    qsizetype size;
  };
  const Case cases[] = {
      {small, suite::ReadFailure::None, 3},
      {atLimit, suite::ReadFailure::None, 64},
      {large, suite::ReadFailure::TooLarge, 0},
      {fifo, suite::ReadFailure::NotRegular, 0},
      {QStringLiteral("/dev/zero"), suite::ReadFailure::NotRegular, 0},
      {dir.path(), suite::ReadFailure::NotRegular, 0},
      {dir.filePath(QStringLiteral("missing")), suite::ReadFailure::Missing, 0},
  };
  for (const Case& c : cases) {
    const suite::ReadResult result = suite::readRegularFile(c.path, 64);
    EXPECT_EQ(result.failure, c.failure) << c.path.toStdString();
    EXPECT_EQ(result.bytes.size(), c.size) << c.path.toStdString();
    EXPECT_EQ(result.reason.isEmpty(), c.failure == suite::ReadFailure::None) << c.path.toStdString();
  }
  EXPECT_EQ(suite::readRegularFile(large, 64).message(large),
            QStringLiteral("Не удалось прочитать файл %1: файл слишком большой").arg(large));
}

}  // namespace
