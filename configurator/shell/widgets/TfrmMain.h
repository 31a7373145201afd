#pragma once
// The main window of the configurator: menu, tool bar, status bar, the
// command dispatcher and its enable rules, the configuration documents and
// the parameter inspector in the client area.
#include "core/CommandTable.h"
#include "core/ConfigurationDocuments.h"
#include "core/DocumentServices.h"
#include "core/RecoveryStore.h"
#include "core/ValuesNotKept.h"

#include "core/ProgressSink.h"

#include <QHash>
#include <QMainWindow>
#include <QUrl>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;

namespace quellor {

class EditHistory;
class HelpWindow;
class InspectorHost;
class InspectorPanel;
class RecoveryKeeper;
class TDeviceCatalogue;
class TfrmMainStart;

// The port side as the window sees it; the programming issue supplies it.
struct PortServices {
  std::function<bool()> portUsable;  // driver open and at least one port
  std::function<void()> selectPort;  // the port dialog
  std::function<void(int catalogueIndex)> program;  // Start
  std::function<void(int catalogueIndex)> series;  // "Серия…"
  std::function<void()> read;       // "Считать из прибора"
  std::function<void()> report;      // the parameter report
  QString processorClockText;        // "NNN.NN МГц", empty until measured
};

class TfrmMain : public QMainWindow, public DocumentDialogs {
  Q_OBJECT
 public:
  TfrmMain(TDeviceCatalogue& catalogue, suite::PromptService& prompt, PortServices ports,
           QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The port side, once the port kit is open.
  void setPortServices(PortServices ports);

  // Installs the inspector side; the window owns nothing of it.
  void setInspector(InspectorPanel* inspector);
  // The inspector host whose edits the "Правка" menu undoes and redoes.
  void setEditHost(InspectorHost* host);
  EditHistory& editHistory() { return *history_; }

  ConfigurationDocuments& documents() { return *documents_; }
  suite::ProgressSink& progressSink() { return *progress_; }
  suite::PromptService& prompt() { return prompt_; }
  QWidget* clientPanel() const;

  // A new configuration of the model at index whose parameters are those
  // of keysFile (a device read back): loaded as that file would be, then
  // unnamed and modified. The result of the New command's loading.
  std::int32_t openReadConfiguration(int index, const QString& keysFile);

  // The dispatcher: every menu item and tool button ends here.
  void OnClickMainMenuEvent(QObject* sender);
  void MenuButtonEn();

  // Document dialogs (overridable for tests through the hooks below).
  std::optional<int> chooseModel() override;
  std::optional<QString> chooseFileToOpen() override;
  std::optional<QString> chooseFileToSave() override;
  ChangedFileAnswer askFileChanged(const QString& path) override;
  bool askOpenReadOnly(const QString& path, const QString& holder) override;
  // At start: the copies of unsaved work that earlier runs left, each
  // offered to be restored, deleted or kept for later.
  void offerRecoveredWork(RecoveryStore& store);
  // Keeps a recovery copy of unsaved edits in the store (the program does;
  // tests that do not look at it leave it off).
  void keepRecoveryCopies(RecoveryStore& store);
  RecoveryKeeper* recoveryKeeper() const { return recoveryKeeper_; }
  // An edit, undo or redo changed the open configuration.
  void documentEdited();

  // Tests replace the modal dialogs with scripts.
  std::function<std::optional<int>()> modelDialogHook;
  std::function<std::optional<QString>()> openDialogHook;
  std::function<std::optional<QString>()> saveDialogHook;
  std::function<ChangedFileAnswer(const QString&)> fileChangedHook;
  std::function<bool(const QString&, const QString&)> readOnlyHook;
  enum class RecoveryAnswer { Restore, Delete, Later };
  std::function<RecoveryAnswer(const RecoveryCopy&)> recoveryHook;
  // The manual: the page the program's own help window shows; its file for
  // "Открыть в браузере", and how a file is shown there (the desktop's
  // viewer; false when the desktop cannot show it).
  QUrl manualPage{QStringLiteral("qrc:/help/quellor.html")};
  QString manualPath;
  std::function<bool(const QUrl&)> openUrl;
  // The help window, once the manual has been opened.
  HelpWindow* helpWindow() const { return help_; }

  QAction* menuAction(const QString& name) const { return actions_.value(name); }
  QLabel* statusPanel(int index) const;
  bool commandRunning() const { return commandRunning_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void buildMenuAndToolBar();
  void buildStatusBar();
  void showFirmwareOrigin();
  void showValuesNotKept(int open);
  void runCommand(Command command);
  void runHistoryStep(bool undo);
  // While a command runs, every command looks disabled (they would be
  // ignored); while programming, the grid too and the cursor shows busy.
  void showCommandRunning(bool running, bool busy);
  void ShowAbout();
  void openManual();
  void openManualInBrowser();
  void tmrShowMainStartTimer();
  void tmrTimeTimer();

  TDeviceCatalogue& catalogue_;
  suite::PromptService& prompt_;
  PortServices ports_;
  InspectorPanel* inspector_ = nullptr;
  EditHistory* history_ = nullptr;
  InspectorHost* editHost_ = nullptr;
  ValuesNotKeptNotice notKeptNotice_;  // shown after a save until the next command
  QString recoveryNotice_;             // a recovery copy that cannot be written, until the next command
  RecoveryKeeper* recoveryKeeper_ = nullptr;
  class InspectorForwarder;
  std::unique_ptr<InspectorForwarder> forwarder_;
  std::unique_ptr<ConfigurationDocuments> documents_;
  std::unique_ptr<suite::ProgressSink> progress_;

  QHash<QString, QAction*> actions_;
  QList<QMenu*> menus_;
  QFrame* pnlMain = nullptr;
  QLabel* lblProcess = nullptr;
  QProgressBar* pbrProcess = nullptr;
  QList<QLabel*> panels_;
  QTimer* tmrShowMainStart = nullptr;
  QTimer* tmrTime = nullptr;
  int splashTicks_ = 0;
  TfrmMainStart* splash_ = nullptr;
  HelpWindow* help_ = nullptr;  // a child window, made at the first Help command
  bool commandRunning_ = false;
  QString pendingReadFile_;  // the keys of the configuration being read
  QList<QAction*> heldActions_;  // disabled for the running command
  bool exitRequested_ = false;  // the Exit command is closing the window
  QString openDialogName_;
  QString saveDialogName_;
};

}  // namespace quellor
