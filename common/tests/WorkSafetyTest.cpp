// The pieces that keep a user's work: one editor per file and a file's stamp.
#include "core/EditorLock.h"
#include "core/FileStamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The ASSERTs here return from this helper only; the calling test carries on after a failed write.
void put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Points XDG_RUNTIME_DIR at a fresh folder for each test, so locks from other tests or from the
// machine never meet this one's, and puts the old value back afterwards. Each test starts with a
// small site.tlc in its own folder.
struct WorkSafety : ::testing::Test {
  WorkSafety() {
    saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    file = dir.filePath(QStringLiteral("site.tlc"));
    put(file, "[DEVICES]\r\n");
  }
  ~WorkSafety() override { qputenv("XDG_RUNTIME_DIR", saved); }
  // Declared before the constructor body runs, so both folders exist when the environment and the
  // file are set up.
  QTemporaryDir runtime, dir;
  QByteArray saved;
  QString file;
};

TEST_F(WorkSafety, ASecondEditorIsToldWhoHoldsTheFileUntilItIsGivenUp) {
  // The first lock in this process; the following takes come from the same process, yet they are
  // still refused.
  suite::EditorLock first = suite::EditorLock::take(file, QStringLiteral("Quellor"));
  ASSERT_EQ(first.state(), suite::EditorLock::State::Held);
  // The same file under other names is the same lock.
  ASSERT_TRUE(QFile::link(file, dir.filePath(QStringLiteral("link.tlc"))));
  // The plain path, a path that goes up and back into the same folder, and a symbolic link must
  // all resolve to one lock.
  for (const QString& name : {file, dir.filePath(QStringLiteral("../") + QDir(dir.path()).dirName() + "/site.tlc"),
                              dir.filePath(QStringLiteral("link.tlc"))}) {
    const suite::EditorLock second = suite::EditorLock::take(name, QStringLiteral("Quellor"));
    EXPECT_EQ(second.state(), suite::EditorLock::State::HeldByOther) << name.toStdString();
    // The holder text is the name passed to take followed by the holding process id, which here is
    // the test's own.
    EXPECT_EQ(second.holder(), QStringLiteral("Quellor (процесс %1)").arg(QCoreApplication::applicationPid()));
  }
  // A file not made yet has the lock it will have once made, through a linked folder too.
  ASSERT_TRUE(QFile::link(dir.path(), runtime.filePath(QStringLiteral("linked"))));
  // other.tlc does not exist yet. A later take through the linked runtime path must still meet
  // this lock.
  const suite::EditorLock unmade = suite::EditorLock::take(dir.filePath(QStringLiteral("other.tlc")), QStringLiteral("Quellor"));
  EXPECT_EQ(unmade.state(), suite::EditorLock::State::Held);
  EXPECT_EQ(suite::EditorLock::take(runtime.filePath(QStringLiteral("linked/other.tlc")), QStringLiteral("Quellor")).state(),
            suite::EditorLock::State::HeldByOther);
  // Releasing while first is still in scope gives the file up, so a new take gets Held.
  first.release();
  EXPECT_EQ(suite::EditorLock::take(file, QStringLiteral("Quellor")).state(), suite::EditorLock::State::Held);
}

TEST_F(WorkSafety, ALockLeftByAKilledProcessIsTakenOver) {
  // The pipe lets the parent wait until the child really holds the lock before it checks.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child holds the lock until it is killed. _exit skips the cleanup the child inherited from
  // the parent.
  if (child == 0) {
    suite::EditorLock lock = suite::EditorLock::take(file, QStringLiteral("Quellor"));
    const char state = lock.held() ? 'H' : 'x';
    static_cast<void>(::write(ready[1], &state, 1));
    ::pause();
    ::_exit(0);
  }
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ASSERT_EQ(state, 'H');
  {
    // Taken under another name while the child lives: refused, with holderPid naming the child.
    const suite::EditorLock meanwhile = suite::EditorLock::take(file, QStringLiteral("txrvkex"));
    EXPECT_EQ(meanwhile.state(), suite::EditorLock::State::HeldByOther);
    EXPECT_EQ(meanwhile.holderPid(), child);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  // Reaped before the retake, so the recorded pid belongs to no live child when take checks it.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The lock file is still there, naming the dead process; it is taken over.
  EXPECT_TRUE(QFile::exists(suite::EditorLock::lockPathOf(file)));
  // The leftover lock file names a dead process, so take claims it instead of reporting
  // HeldByOther.
  EXPECT_EQ(suite::EditorLock::take(file, QStringLiteral("Quellor")).state(), suite::EditorLock::State::Held);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(WorkSafety, WithoutARuntimeFolderEditingGoesOnUnguarded) {
  // A regular file as the runtime folder leaves nowhere for locks, so take reports Unavailable
  // rather than blocking the edit.
  qputenv("XDG_RUNTIME_DIR", file.toUtf8());  // a file where the folder should be
  EXPECT_EQ(suite::EditorLock::take(file, QStringLiteral("Quellor")).state(), suite::EditorLock::State::Unavailable);
}

TEST_F(WorkSafety, WithoutARuntimeFolderTheLocksLiveInAPrivateTemporaryFolder) {
  QTemporaryDir temp;
  const QByteArray savedTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", temp.path().toUtf8());
  qunsetenv("XDG_RUNTIME_DIR");
  // With XDG_RUNTIME_DIR unset, the fallback folder sits under TMPDIR and is named after the
  // effective uid.
  const QString folder = temp.filePath(QStringLiteral("quellor-runtime-%1").arg(::geteuid()));
  {
    const suite::EditorLock lock = suite::EditorLock::take(file, QStringLiteral("Quellor"));
    EXPECT_EQ(lock.state(), suite::EditorLock::State::Held);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  // A folder of that name that others may enter is not used.
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
  // Once others may enter the folder, it is refused and take reports Unavailable instead of
  // placing a lock there.
  EXPECT_EQ(suite::EditorLock::take(file, QStringLiteral("Quellor")).state(), suite::EditorLock::State::Unavailable);
  if (savedTemp.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", savedTemp);
}

TEST_F(WorkSafety, AStampSeesChangedContentsNotTimes) {
  const suite::FileStamp stamp = suite::FileStamp::of(file);
  ASSERT_TRUE(stamp.exists());
  EXPECT_FALSE(stamp.changedOnDisk(file));
  // Rewriting the same bytes may move the modification time, yet the stamp does not report a
  // change.
  put(file, "[DEVICES]\r\n");  // the same bytes written again
  EXPECT_FALSE(stamp.changedOnDisk(file)) << "rewritten with the same bytes";
  put(file, "[DEVICEZ]\r\n");  // same size, other bytes
  EXPECT_TRUE(stamp.changedOnDisk(file));
  // written builds a stamp from given bytes, and that stamp matches the file now holding them.
  EXPECT_FALSE(suite::FileStamp::written("[DEVICEZ]\r\n").changedOnDisk(file));
  ASSERT_TRUE(QFile::remove(file));
  EXPECT_TRUE(stamp.changedOnDisk(file)) << "deleted";
  // A default stamp stands for a file that does not exist. It reports no change while the file is
  // missing and a change once it appears.
  EXPECT_FALSE(suite::FileStamp().changedOnDisk(file)) << "still not there";
  put(file, "new");
  EXPECT_TRUE(suite::FileStamp().changedOnDisk(file)) << "made meanwhile";
}

}  // namespace
