// Work kept in the main window: a Quellor killed after edits offers them at
// the next start; a file changed by another program is asked about when the
// window is back in focus; a file another window edits opens read-only; a
// recovery folder that cannot be written is reported once; a damaged copy is
// offered for deletion only.
//
// The killed Quellor is this test program run again with --edit-and-wait: it
// opens the file, edits it, waits for its recovery copy, writes its tree dump
// and waits to be killed with SIGKILL.
#include "ShellWindowFixture.h"

#include "RecoveryKeeper.h"
#include "TreeDump.h"

#include "core/RecoveryStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace quellor {
namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// The edits the killed program makes.
void makeEdits(testing::ShellWindow& w) {
  static_cast<void>(w.host().edit(QStringLiteral("Ipaddr"), QStringLiteral("23")));
  static_cast<void>(w.host().edit(QStringLiteral("Naz_sl3"), w.row(QStringLiteral("Naz_sl3"))->items().value(1)));
  w.window->MenuButtonEn();
}

// The dependent rows refreshed, as the window's timer refreshes them.
void settle(testing::ShellWindow& w) {
  for (int round = 0; round < 8 && w.host().refresh().armed(); ++round) w.host().runRefresh();
}

void openFile(testing::ShellWindow& w, const QString& file) {
  w.window->openDialogHook = [file] { return std::optional<QString>(file); };
  w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuOpen")));
}

// The child: edits, waits for its copy (the keeper's timer), dumps, waits.
int editAndWait(const QString& file, const QString& dump) {
  RecoveryStore store;
  testing::ShellWindow w;
  w.window->keepRecoveryCopies(store);
  openFile(w, file);
  if (!w.tree()) return 3;
  makeEdits(w);
  QElapsedTimer waited;
  waited.start();
  while (!store.holdsCopy() && waited.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!store.holdsCopy()) return 4;
  settle(w);
  writeAll(dump, treeDump(*w.tree()).toUtf8());
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  for (;;) ::pause();
}

struct SavedTarsel {
  QTemporaryDir dir;
  QString file = dir.filePath(QStringLiteral("site.tlc"));
  SavedTarsel() {
    testing::ShellWindow w;
    w.newModel(ModelId::Tarsel);
    w.window->saveDialogHook = [this] { return std::optional<QString>(file); };
    w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuSave")));
  }
};

// A state folder of the test's own, so that no real recovery copy is touched.
struct OwnStateFolder {
  QTemporaryDir state;
  QByteArray saved = qgetenv("XDG_STATE_HOME");
  OwnStateFolder() { qputenv("XDG_STATE_HOME", state.path().toUtf8()); }
  ~OwnStateFolder() { qputenv("XDG_STATE_HOME", saved); }
  QString folder() const { return RecoveryStore::defaultFolder(); }
};

class RecoveryWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void aKilledQuellorsEditsAreOfferedAndRestoredAsTheyWere() {
    OwnStateFolder state;
    SavedTarsel saved;
    const QByteArray onDisk = readAll(saved.file);
    QVERIFY(!onDisk.isEmpty());
    const QString dump = saved.dir.filePath(QStringLiteral("dump.txt"));

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--edit-and-wait"), saved.file, dump});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    while (!said.contains("ready") && child.state() == QProcess::Running && child.waitForReadyRead(60'000))
      said += child.readAllStandardOutput();
    QVERIFY2(said.contains("ready"), child.readAllStandardError().constData());
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    const QString before = QString::fromUtf8(readAll(dump));
    QVERIFY(before.contains(QStringLiteral("\"23\"")));

    RecoveryStore store;
    testing::ShellWindow w;
    w.window->keepRecoveryCopies(store);
    QStringList offered;
    w.window->recoveryHook = [&](const RecoveryCopy& copy) {
      offered << copy.documentFile;
      return TfrmMain::RecoveryAnswer::Restore;
    };
    w.window->offerRecoveredWork(store);
    QCOMPARE(offered, QStringList{saved.file});
    QVERIFY(w.tree());
    settle(w);
    QCOMPARE(treeDump(*w.tree()), before);
    QCOMPARE(w.open()->FileName, saved.file);
    QVERIFY(w.open()->Modified);
    QVERIFY(w.window->menuAction(QStringLiteral("mnuSave"))->isEnabled());
    QCOMPARE(readAll(saved.file), onDisk);  // not saved over it
    // The dead program's copy is gone; this program keeps its own now.
    QVERIFY(store.leftovers().empty());
    QVERIFY(store.holdsCopy());

    // Saved: no copy is left.
    w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuSave")));
    QVERIFY(!store.holdsCopy());
    QVERIFY(QDir(state.folder()).entryList(QDir::Files).isEmpty());
  }

  void aCopyIsOfferedAgainLaterAndADamagedOneOnlyForDeletion() {
    OwnStateFolder state;
    QVERIFY(QDir().mkpath(state.folder()));
    const QString damaged = QDir(state.folder()).filePath(QStringLiteral("1-1.recovery"));
    writeAll(damaged, "not a recovery copy\n\njunk");
    RecoveryCopy copy{.path = {}, .damaged = false, .documentFile = QStringLiteral("/nowhere/a.tlc"),
                      .modelClass = QStringLiteral("TTarsel"), .time = QDateTime::currentDateTime(),
                      .text = "[DEVICES]\r\nType=TTarsel\r\n"};
    const QString later = QDir(state.folder()).filePath(QStringLiteral("2-2.recovery"));
    writeAll(later, RecoveryStore::encode(copy, 2, 2));

    RecoveryStore store;
    testing::ShellWindow w;
    int offered = 0;
    w.window->recoveryHook = [&](const RecoveryCopy&) {
      ++offered;
      return TfrmMain::RecoveryAnswer::Later;
    };
    w.prompt.queueAnswer(suite::Yes);
    w.window->offerRecoveredWork(store);
    QCOMPARE(offered, 1);
    QVERIFY(w.prompt.texts().value(0).contains(QStringLiteral("повреждён")));
    QVERIFY(!QFile::exists(damaged));
    QVERIFY(QFile::exists(later));
    QCOMPARE(w.open(), nullptr);
  }

  void aRecoveryFolderThatCannotBeWrittenIsReportedOnce() {
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("state"));
    writeAll(blocker, "a file where the folder should be");
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", blocker.toUtf8());
    {
      RecoveryStore store;
      testing::ShellWindow w;
      w.window->keepRecoveryCopies(store);
      w.newModel(ModelId::Tarsel);
      makeEdits(w);
      w.window->recoveryKeeper()->writeNow();
      QCOMPARE(w.window->statusPanel(4)->text(), QStringLiteral("Нет копии для восстановления"));
      QVERIFY(w.window->statusPanel(4)->toolTip().contains(QStringLiteral("копию для восстановления")));
      QVERIFY(w.prompt.texts().isEmpty());
      // Editing goes on; the next command clears the notice and it is not repeated.
      w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuLPT")));
      makeEdits(w);
      w.window->recoveryKeeper()->writeNow();
      QVERIFY(w.window->statusPanel(4)->text() != QStringLiteral("Нет копии для восстановления"));
    }
    qputenv("XDG_STATE_HOME", saved);
  }

  void aFileChangedElsewhereIsAskedAboutBackInTheWindow() {
    OwnStateFolder state;
    SavedTarsel saved;
    testing::ShellWindow w;
    openFile(w, saved.file);
    QVERIFY(w.tree());
    QStringList asked;
    auto answer = DocumentDialogs::ChangedFileAnswer::Cancel;
    w.window->fileChangedHook = [&](const QString& path) {
      asked << path;
      return answer;
    };
    const auto backInTheWindow = [&w] {
      QEvent activate(QEvent::WindowActivate);
      QApplication::sendEvent(w.window.get(), &activate);
      QCoreApplication::processEvents();
    };
    backInTheWindow();
    QVERIFY(asked.isEmpty());
    // Another program sets the address to 9.
    QByteArray bytes = readAll(saved.file);
    const qsizetype at = bytes.indexOf("$2F20=");  // the network address's byte
    QVERIFY(at >= 0);
    bytes.replace(at, bytes.indexOf('\r', at) - at, "$2F20=9");
    writeAll(saved.file, bytes);
    backInTheWindow();
    backInTheWindow();
    QCOMPARE(asked, QStringList{saved.file});  // once for the change
    answer = DocumentDialogs::ChangedFileAnswer::Reload;
    QVERIFY(w.window->menuAction(QStringLiteral("mnuSave"))->isEnabled());
    w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuSave")));
    QCOMPARE(asked.size(), 2);  // the save asks again
    QCOMPARE(w.row(QStringLiteral("Ipaddr"))->text().trimmed(), QStringLiteral("9"));
    QCOMPARE(readAll(saved.file), bytes);
  }

  void aFileOpenInAnotherWindowOpensReadOnly() {
    OwnStateFolder state;
    SavedTarsel saved;
    testing::ShellWindow first;
    openFile(first, saved.file);
    testing::ShellWindow second;
    QStringList holders;
    second.window->readOnlyHook = [&](const QString&, const QString& holder) {
      holders << holder;
      return true;
    };
    openFile(second, saved.file);
    QCOMPARE(holders, QStringList{QStringLiteral("Quellor (процесс %1)").arg(QCoreApplication::applicationPid())});
    QVERIFY(second.window->windowTitle().endsWith(QStringLiteral(" (только чтение)")));
    const QByteArray before = readAll(saved.file);
    second.window->OnClickMainMenuEvent(second.window->menuAction(QStringLiteral("mnuSave")));
    QVERIFY(second.prompt.texts().value(0).contains(QStringLiteral("открыт только для чтения")));
    QCOMPARE(readAll(saved.file), before);
  }
};

}  // namespace
}  // namespace quellor

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.value(1) == QLatin1String("--edit-and-wait"))
    return quellor::editAndWait(arguments.value(2), arguments.value(3));
  quellor::RecoveryWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "RecoveryWindowTest.moc"
