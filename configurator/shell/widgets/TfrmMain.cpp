#include "TfrmMain.h"

#include "ConnectionCheckDialog.h"

#include "DevicePictures.h"
#include "EditHistory.h"
#include "HelpWindow.h"
#include "InspectorPanel.h"
#include "ScreenFit.h"
#include "StatusNotice.h"
#include "TfrmAbout.h"
#include "TfrmMainStart.h"
#include "TfrmSelect.h"

#include "DeviceCatalogue.h"
#include "PlaceholderNotice.h"
#include "RecoveryKeeper.h"
#include "InspectorHost.h"
#include "core/ValuesNotKept.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quellor {

namespace {

// Sets a flag for the life of a scope.
class Scoped {
 public:
  explicit Scoped(bool& flag) : flag_(flag) { flag_ = true; }
  ~Scoped() { flag_ = false; }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

 private:
  bool& flag_;
};

const QString kFileFilter = QStringLiteral("Файлы конфигуратора tlc (*.tlc);;Все файлы (*.*)");

// The status label and progress bar of status panel 0.
class StatusBarSink final : public suite::ProgressSink {
 public:
  StatusBarSink(QLabel* label, QProgressBar* bar) : label_(label), bar_(bar) {}
  void setProcessText(const QString& text) override {
    label_->setText(text);
    label_->repaint();
  }
  void setProgressRange(int minimum, int maximum) override { bar_->setRange(minimum, maximum); }
  void setProgressPosition(int position) override {
    bar_->setValue(position);
    bar_->setTextVisible(position > bar_->minimum());
  }

 private:
  QLabel* label_;
  QProgressBar* bar_;
};

}  // namespace

// Hands the documents' requests to the inspector once one is installed.
class TfrmMain::InspectorForwarder final : public ParameterHost {
 public:
  explicit InspectorForwarder(TfrmMain& window) : window_(window) {}
  suite::Result<std::int32_t> loadParameters(int index, TDevices& device) override {
    if (!window_.inspector_) return -1;
    if (window_.pendingReadFile_.isEmpty()) return window_.inspector_->loadParameters(index, device);
    // A configuration read from a device: the keys read are laid over the
    // factory image as an opened file's are, and it stays a new one.
    device.FileName = window_.pendingReadFile_;
    suite::Result<std::int32_t> loaded = window_.inspector_->loadParameters(index, device);
    device.FileName = kDefaultFileName;
    device.Modified = true;
    return loaded;
  }
  void destroyInspector() override {
    if (window_.inspector_) window_.inspector_->destroyInspector();
  }

 private:
  TfrmMain& window_;
};

TfrmMain::TfrmMain(TDeviceCatalogue& catalogue, suite::PromptService& prompt, PortServices ports, QWidget* parent)
    : QMainWindow(parent),
      catalogue_(catalogue),
      prompt_(prompt),
      ports_(std::move(ports)),
      forwarder_(std::make_unique<InspectorForwarder>(*this)) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(kApplicationTitle);
  // Large enough for the whole tool bar and every status panel side by
  // side, yet small enough for a 640 pixels wide screen with the frame.
  setMinimumSize(600, 360);

  documents_ = std::make_unique<ConfigurationDocuments>(catalogue_, *this, *forwarder_, prompt_);
  documents_->onCaptionChanged = [this](const QString& caption) { setWindowTitle(caption); };

  pnlMain = new QFrame;
  pnlMain->setObjectName(QStringLiteral("pnlMain"));
  pnlMain->setFrameShape(QFrame::StyledPanel);
  pnlMain->setFrameShadow(QFrame::Sunken);
  auto* layout = new QVBoxLayout(pnlMain);
  layout->setContentsMargins(1, 1, 1, 1);
  setCentralWidget(pnlMain);

  history_ = new EditHistory(this);
  for (QAction* step : {history_->undoAction(), history_->redoAction()}) {
    actions_.insert(step->objectName(), step);
    addAction(step);
  }
  connect(history_->undoAction(), &QAction::triggered, this, [this] { runHistoryStep(true); });
  connect(history_->redoAction(), &QAction::triggered, this, [this] { runHistoryStep(false); });
  buildMenuAndToolBar();
  buildStatusBar();
  progress_ = std::make_unique<StatusBarSink>(lblProcess, pbrProcess);

  tmrShowMainStart = new QTimer(this);
  tmrShowMainStart->setObjectName(QStringLiteral("tmrShowMainStart"));
  tmrShowMainStart->setInterval(100);
  connect(tmrShowMainStart, &QTimer::timeout, this, &TfrmMain::tmrShowMainStartTimer);
  tmrShowMainStart->start();
  tmrTime = new QTimer(this);
  tmrTime->setInterval(1000);
  connect(tmrTime, &QTimer::timeout, this, &TfrmMain::tmrTimeTimer);
  tmrTime->start();
  tmrTimeTimer();

  MenuButtonEn();
  placeOnScreen(*this, QSize(680, 499));
}

TfrmMain::~TfrmMain() { delete splash_; }

void TfrmMain::setInspector(InspectorPanel* inspector) { inspector_ = inspector; }

void TfrmMain::setEditHost(InspectorHost* host) {
  editHost_ = host;
  history_->attach(host);
}

void TfrmMain::runHistoryStep(bool undo) {
  // As before a command: the open editor posts its value first (which may
  // be the step undone), and nothing runs while a command does.
  if (inspector_ && inspector_->hasInspector()) inspector_->commitEdit();
  if (commandRunning_) return;
  if (undo)
    history_->undo();
  else
    history_->redo();
  MenuButtonEn();
}

void TfrmMain::setPortServices(PortServices ports) {
  ports_ = std::move(ports);
  if (!ports_.processorClockText.isEmpty()) panels_[3]->setText(ports_.processorClockText);
  MenuButtonEn();
}

QWidget* TfrmMain::clientPanel() const { return pnlMain; }

std::int32_t TfrmMain::openReadConfiguration(int index, const QString& keysFile) {
  pendingReadFile_ = keysFile;
  std::int32_t result = -1;
  try {
    result = documents_->devOpen(ConfigurationDocuments::OpenMode::New, index);
  } catch (...) {
    pendingReadFile_.clear();
    throw;
  }
  pendingReadFile_.clear();
  MenuButtonEn();
  return result;
}

QLabel* TfrmMain::statusPanel(int index) const { return panels_.value(index); }

void TfrmMain::buildMenuAndToolBar() {
  auto addCommandAction = [this](const QString& name, const CommandInfo& c, bool isMenuItem) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setText(QString::fromUtf8(isMenuItem ? c.menuCaption : c.hint));
    // Hints as tooltips only: a status-bar hint would blank its panels.
    action->setToolTip(QString::fromUtf8(c.hint));
    if (c.image >= 0) action->setIcon(commandImage(c.command));
    if (isMenuItem && *c.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
    connect(action, &QAction::triggered, this, [this, action] { OnClickMainMenuEvent(action); });
    actions_.insert(name, action);
    return action;
  };
  for (const CommandInfo& c : commandTable()) {
    addCommandAction(QString::fromLatin1(c.menuItem), c, true);
    if (c.toolButton) addCommandAction(QString::fromLatin1(c.toolButton), c, false);
  }
  actions_.value(QStringLiteral("btnLPT"))->setIconText(QStringLiteral("LPT порт"));
  // Reading a device back has a menu item only.
  auto* read = new QAction(QStringLiteral("Считать из прибора"), this);
  read->setObjectName(QStringLiteral("mnuRead"));
  read->setToolTip(QStringLiteral("Считать параметры из прибора в новую конфигурацию"));
  connect(read, &QAction::triggered, this, [this, read] { OnClickMainMenuEvent(read); });
  actions_.insert(read->objectName(), read);
  // A series: the open configuration into many devices, one parameter varying.
  auto* series = new QAction(QStringLiteral("Серия…"), this);
  series->setObjectName(QStringLiteral("mnuSeries"));
  series->setToolTip(QStringLiteral("Запрограммировать несколько приборов с разными значениями одного параметра"));
  connect(series, &QAction::triggered, this, [this, series] { OnClickMainMenuEvent(series); });
  actions_.insert(series->objectName(), series);
  // The connection check: which ways of programming work on this machine.
  auto* check = new QAction(QStringLiteral("Проверка подключения…"), this);
  check->setObjectName(QStringLiteral("mnuConnectionCheck"));
  check->setToolTip(QStringLiteral("Какие способы подключения к прибору работают на этом компьютере"));
  connect(check, &QAction::triggered, this, [this, check] { OnClickMainMenuEvent(check); });
  actions_.insert(check->objectName(), check);

  // The menus: a click on a title runs through the dispatcher too, which
  // only refreshes the enable rules.
  auto addMenu = [this](const QString& name, const QString& title, const QStringList& items) {
    QMenu* menu = menuBar()->addMenu(title);
    menu->setObjectName(name);
    for (const QString& item : items) {
      if (item.isEmpty())
        menu->addSeparator();
      else
        menu->addAction(actions_.value(item));
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnClickMainMenuEvent(menu); });
    menus_ << menu;
  };
  addMenu(QStringLiteral("mnuFile"), QStringLiteral("Файл"),
          {QStringLiteral("mnuNew"), QString(), QStringLiteral("mnuOpen"), QStringLiteral("mnuSave"),
           QStringLiteral("mnuSaveAs"), QStringLiteral("mnuClose"), QString(), QStringLiteral("mnuReport"), QString(),
           QStringLiteral("mnuExit")});
  addMenu(QStringLiteral("mnuEdit"), QStringLiteral("Правка"), {QStringLiteral("mnuUndo"), QStringLiteral("mnuRedo")});
  addMenu(QStringLiteral("mnuProgramming"), QStringLiteral("Программирование"),
          {QStringLiteral("mnuStart"), QStringLiteral("mnuSeries"), QStringLiteral("mnuRead")});
  addMenu(QStringLiteral("mnuSetting"), QStringLiteral("Настройка"),
          {QStringLiteral("mnuLPT"), QStringLiteral("mnuConnectionCheck")});
  addMenu(QStringLiteral("mnuInformation"), QStringLiteral("Справка"),
          {QStringLiteral("mnuAbout"), QString(), QStringLiteral("mnuManual")});

  QToolBar* tbrMain = addToolBar(QStringLiteral("tbrMain"));
  tbrMain->setObjectName(QStringLiteral("tbrMain"));
  tbrMain->setMovable(false);
  tbrMain->setIconSize(QSize(32, 32));
  tbrMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const QStringList buttons = {QStringLiteral("btnNew"),    QString(),
                               QStringLiteral("btnOpen"),   QStringLiteral("btnSave"),
                               QStringLiteral("btnClose"),  QString(),
                               QStringLiteral("btnExit"),   QString(),
                               QString(),                   QStringLiteral("btnStart"),
                               QString(),                   QString(),
                               QStringLiteral("btnLPT"),    QString(),
                               QString(),                   QStringLiteral("btnAbout"),
                               QStringLiteral("btnManual"), QString(),
                               QStringLiteral("btnReport")};
  for (const QString& b : buttons) {
    if (b.isEmpty())
      tbrMain->addSeparator();
    else
      tbrMain->addAction(actions_.value(b));
  }
}

void TfrmMain::buildStatusBar() {
  QStatusBar* sbrMain = statusBar();
  sbrMain->setObjectName(QStringLiteral("sbrMain"));
  sbrMain->setSizeGripEnabled(false);

  // Panel 0: the process label, wide enough for the longest process text,
  // and the progress bar beside it.
  auto* panel0 = new QWidget;
  auto* panel0Layout = new QHBoxLayout(panel0);
  panel0Layout->setContentsMargins(2, 1, 1, 1);
  panel0Layout->setSpacing(4);
  lblProcess = new QLabel(QStringLiteral("  "), panel0);
  lblProcess->setObjectName(QStringLiteral("lblProcess"));
  const QFontMetrics metrics(lblProcess->font());
  int labelWidth = 0;
  for (const QString& text : {QStringLiteral("Загрузка параметров"), QStringLiteral("Программирование"),
                              QStringLiteral("Ожидаем освобождения порта: 99")})
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(text));
  lblProcess->setFixedWidth(labelWidth + 6);
  pbrProcess = new QProgressBar(panel0);
  pbrProcess->setObjectName(QStringLiteral("pbrProcess"));
  // The bar takes the room the panels leave, between 60 and 179 pixels: it
  // gives way first when the window is narrow, the label never does.
  pbrProcess->setMinimumWidth(60);
  pbrProcess->setMaximumWidth(179);
  pbrProcess->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  pbrProcess->setRange(0, 100);
  pbrProcess->setValue(0);
  pbrProcess->setTextVisible(false);
  panel0Layout->addWidget(lblProcess);
  panel0Layout->addWidget(pbrProcess);
  sbrMain->addWidget(panel0, 1);

  const std::pair<int, Qt::Alignment> layout[] = {
      {69, Qt::AlignCenter}, {50, Qt::AlignCenter}, {80, Qt::AlignCenter}, {50, Qt::AlignLeft | Qt::AlignVCenter}};
  panels_ << nullptr;  // panel 0 holds the label and the progress bar
  for (const auto& [width, alignment] : layout) {
    // The last panel holds the firmware notice, whole where the bar has
    // room. The others are as wide as the form says or as their text needs.
    const bool last = panels_.size() == static_cast<qsizetype>(std::size(layout));
    QLabel* panel = last ? new StatusNotice : new QLabel;
    panel->setAlignment(alignment);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(width);
    panel->setSizePolicy(last ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Preferred);
    sbrMain->addWidget(panel);
    panels_ << panel;
  }
  panels_[2]->setText(QStringLiteral("00:00"));
  panels_[3]->setText(ports_.processorClockText.isEmpty() ? QStringLiteral("xxx МГц") : ports_.processorClockText);
}

void TfrmMain::OnClickMainMenuEvent(QObject* sender) {
  if (inspector_ && inspector_->hasInspector()) inspector_->commitEdit();
  const bool isMenuOrButton = qobject_cast<QAction*>(sender) || qobject_cast<QMenu*>(sender);
  if (!isMenuOrButton || commandRunning_) return;
  commandRunning_ = true;
  const std::optional<Command> command = commandForComponent(sender->objectName());
  showCommandRunning(true, command == Command::Start || sender->objectName() == QLatin1String("mnuSeries"));
  // A command that ends with an error it does not handle itself shows the
  // error; the flag is cleared and the rules refreshed either way.
  try {
    if (command) {
      runCommand(*command);
    } else if (sender->objectName() == QLatin1String("mnuSeries") && ports_.series) {
      if (const int open = documents_->IsOpened(); open >= 0) ports_.series(open);
    } else if (sender->objectName() == QLatin1String("mnuRead") && ports_.read) {
      ports_.read();
    } else if (sender->objectName() == QLatin1String("mnuConnectionCheck")) {
      suite::connection::showConnectionCheck(this);
    }
  } catch (const std::exception& error) {
    prompt_.error(QString::fromLocal8Bit(error.what()));
  }
  commandRunning_ = false;
  showCommandRunning(false, false);
  MenuButtonEn();
}

void TfrmMain::runCommand(Command command) {
  const int open = documents_->IsOpened();
  notKeptNotice_ = {};
  recoveryNotice_.clear();
  switch (command) {
    case Command::New: documents_->CreateNewF(); break;
    case Command::Open: documents_->devOpen(ConfigurationDocuments::OpenMode::Open, 0); break;
    case Command::Save:
      if (documents_->devSave(ConfigurationDocuments::SaveFlag, open) == 1) showValuesNotKept(open);
      break;
    case Command::SaveAs:
      if (documents_->devSave(ConfigurationDocuments::NameFlag, open) == 1) showValuesNotKept(open);
      break;
    case Command::Close: documents_->devClose(); break;
    case Command::Report:
      if (ports_.report) ports_.report();
      break;
    case Command::Exit: {
      const Scoped exiting(exitRequested_);
      close();
      break;
    }
    case Command::Start:
      if (ports_.program && open >= 0) ports_.program(open);
      break;
    case Command::Port:
      if (ports_.selectPort) ports_.selectPort();
      break;
    case Command::About: ShowAbout(); break;
    case Command::Help: openManual(); break;
  }
}

void TfrmMain::showCommandRunning(bool running, bool busy) {
  if (running) {
    for (QAction* action : std::as_const(actions_)) {
      if (!action->isEnabled()) continue;
      action->setEnabled(false);
      heldActions_ << action;
    }
    if (busy) {
      pnlMain->setEnabled(false);
      setCursor(Qt::BusyCursor);
    }
    return;
  }
  for (QAction* action : std::as_const(heldActions_)) action->setEnabled(true);
  heldActions_.clear();
  pnlMain->setEnabled(true);
  unsetCursor();
}

void TfrmMain::MenuButtonEn() {
  if (recoveryKeeper_) recoveryKeeper_->documentChanged();
  const int open = documents_->IsOpened();
  const bool modified = open >= 0 && catalogue_.at(open)->Modified;
  const bool portUsable = ports_.portUsable && ports_.portUsable();
  const EnableState s = MenuButtonEnState(open >= 0, modified, portUsable);
  auto enable = [this](std::initializer_list<const char*> names, bool on) {
    for (const char* name : names)
      if (QAction* a = actions_.value(QLatin1String(name))) a->setEnabled(on);
  };
  enable({"mnuClose", "btnClose"}, s.close);
  history_->refreshActions();
  enable({"mnuSaveAs"}, s.saveAs);
  enable({"mnuSave", "btnSave"}, s.save);
  enable({"mnuStart", "btnStart"}, s.startAndReport);
  enable({"mnuSeries"}, s.startAndReport && static_cast<bool>(ports_.series));
  enable({"mnuRead"}, portUsable && static_cast<bool>(ports_.read));
  // The report follows the same rule, where this build has one.
  enable({"mnuReport", "btnReport"}, s.startAndReport && static_cast<bool>(ports_.report));
  showFirmwareOrigin();
}

void TfrmMain::showValuesNotKept(int open) {
  // Once per save, in the last panel of the status bar until the next
  // command: values the file just written will not bring back.
  const TDevices* device = open >= 0 ? catalogue_.at(open) : nullptr;
  const ParameterTree* tree = editHost_ ? editHost_->inspector() : nullptr;
  if (device && tree) notKeptNotice_ = valuesNotKeptNotice(*device, *tree);
}

void TfrmMain::showFirmwareOrigin() {
  // The last panel tells when the open configuration rests on a placeholder
  // instead of the device's factory firmware; its tip says what to do.
  const int open = documents_->IsOpened();
  const TDevices* device = open >= 0 ? catalogue_.at(open) : nullptr;
  if (!recoveryNotice_.isEmpty()) {
    panels_[4]->setText(QStringLiteral("Нет копии для восстановления"));
    panels_[4]->setToolTip(recoveryNotice_);
    return;
  }
  if (!notKeptNotice_.empty()) {
    panels_[4]->setText(notKeptNotice_.brief);
    panels_[4]->setToolTip(notKeptNotice_.full);
    return;
  }
  panels_[4]->setText(device ? placeholderStatus(*device) : QString());
  panels_[4]->setToolTip(device ? placeholderNotice(*device) : QString());
}

std::optional<int> TfrmMain::chooseModel() {
  if (modelDialogHook) return modelDialogHook();
  TfrmSelect dialog(catalogue_, this);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedIndex() < 0) return std::nullopt;
  return dialog.selectedIndex();
}

std::optional<QString> TfrmMain::chooseFileToOpen() {
  if (openDialogHook) return openDialogHook();
  const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть"), openDialogName_, kFileFilter);
  if (name.isEmpty()) return std::nullopt;
  openDialogName_ = name;
  return name;
}

DocumentDialogs::ChangedFileAnswer TfrmMain::askFileChanged(const QString& path) {
  if (fileChangedHook) return fileChangedHook(path);
  QMessageBox box(QMessageBox::Warning, kApplicationTitle,
                  QStringLiteral("Файл %1 изменён другой программой.").arg(path), QMessageBox::NoButton, this);
  QPushButton* reload = box.addButton(QStringLiteral("Перезагрузить"), QMessageBox::AcceptRole);
  QPushButton* overwrite = box.addButton(QStringLiteral("Сохранить поверх"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
  box.setInformativeText(QStringLiteral("«Перезагрузить» откроет файл заново (изменения в окне будут потеряны), "
                                        "«Сохранить поверх» запишет конфигурацию из окна вместо изменённого файла."));
  box.setDefaultButton(cancel);
  box.exec();
  if (box.clickedButton() == reload) return ChangedFileAnswer::Reload;
  if (box.clickedButton() == overwrite) return ChangedFileAnswer::Overwrite;
  return ChangedFileAnswer::Cancel;
}

bool TfrmMain::askOpenReadOnly(const QString& path, const QString& holder) {
  if (readOnlyHook) return readOnlyHook(path, holder);
  QMessageBox box(QMessageBox::Question, kApplicationTitle,
                  QStringLiteral("Файл %1 уже открыт для правки: %2.").arg(path, holder), QMessageBox::NoButton,
                  this);
  box.setInformativeText(QStringLiteral("Открыть его только для чтения? Сохранить изменения можно будет только "
                                        "под другим именем."));
  QPushButton* readOnly = box.addButton(QStringLiteral("Только чтение"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.exec();
  return box.clickedButton() == readOnly;
}

void TfrmMain::documentEdited() {
  if (recoveryKeeper_) recoveryKeeper_->documentEdited();
}

void TfrmMain::keepRecoveryCopies(RecoveryStore& store) {
  delete recoveryKeeper_;
  recoveryKeeper_ = new RecoveryKeeper(
      store,
      [this]() -> const TDevices* {
        const int open = documents_->IsOpened();
        return open >= 0 ? catalogue_.at(open) : nullptr;
      },
      [this](const QString& reason) {
        recoveryNotice_ = reason;
        showFirmwareOrigin();
      },
      this);
}

void TfrmMain::offerRecoveredWork(RecoveryStore& store) {
  const std::vector<RecoveryCopy> copies = store.leftovers();
  // The questions come first: the start screen would lie over them.
  if (!copies.empty() && tmrShowMainStart->isActive()) {
    tmrShowMainStart->stop();
    delete splash_;
    splash_ = nullptr;
  }
  for (const RecoveryCopy& copy : copies) {
    if (copy.damaged) {
      const QString text = QStringLiteral("Файл восстановления %1 повреждён или не относится к конфигуратору. Удалить его?")
                               .arg(copy.path);
      if (prompt_.show(suite::MessageType::Confirmation, text, suite::Yes | suite::No) == suite::Yes)
        RecoveryStore::discard(copy);
      continue;
    }
    RecoveryAnswer answer = RecoveryAnswer::Later;
    if (recoveryHook) {
      answer = recoveryHook(copy);
    } else {
      const QString name = copy.documentFile.isEmpty() ? QStringLiteral("(новая, не сохранялась)") : copy.documentFile;
      QMessageBox box(QMessageBox::Question, kApplicationTitle,
                      QStringLiteral("Найдены несохранённые изменения конфигурации %1 от %2. Восстановить?")
                          .arg(name, copy.time.toString(QStringLiteral("dd.MM.yyyy HH:mm"))),
                      QMessageBox::NoButton, this);
      QPushButton* restore = box.addButton(QStringLiteral("Восстановить"), QMessageBox::AcceptRole);
      QPushButton* remove = box.addButton(QStringLiteral("Удалить"), QMessageBox::DestructiveRole);
      box.addButton(QStringLiteral("Позже"), QMessageBox::RejectRole);
      box.setDefaultButton(restore);
      box.exec();
      answer = box.clickedButton() == restore  ? RecoveryAnswer::Restore
               : box.clickedButton() == remove ? RecoveryAnswer::Delete
                                               : RecoveryAnswer::Later;
    }
    if (answer == RecoveryAnswer::Delete) RecoveryStore::discard(copy);
    if (answer != RecoveryAnswer::Restore) continue;
    // The copy is given up only once its edits are open here again (and so
    // in this process's own copy).
    if (documents_->openRecovered(copy.modelClass, copy.text, copy.documentFile) == 0) {
      RecoveryStore::discard(copy);
      documentEdited();
      if (recoveryKeeper_) recoveryKeeper_->writeNow();
    }
  }
  MenuButtonEn();
}

std::optional<QString> TfrmMain::chooseFileToSave() {
  if (saveDialogHook) return saveDialogHook();
  // The overwrite question is the program's own (with its backup), so the
  // dialog does not ask.
  QFileDialog dialog(this, QStringLiteral("Сохранить"), saveDialogName_, kFileFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("tlc"));
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  saveDialogName_ = dialog.selectedFiles().constFirst();
  return saveDialogName_;
}

void TfrmMain::ShowAbout() {
  TfrmAbout about(this);
  about.exec();
}

void TfrmMain::openManual() {
  if (!help_) {
    help_ = new HelpWindow(manualPage, this);
    help_->setOpenInBrowser([this] { openManualInBrowser(); });
  }
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void TfrmMain::openManualInBrowser() {
  if (manualPath.isEmpty()) {
    prompt_.error(QStringLiteral("Описание программы недоступно: не удалось записать его файл."));
    return;
  }
  const QUrl url = QUrl::fromLocalFile(manualPath);
  const bool shown = openUrl ? openUrl(url) : QDesktopServices::openUrl(url);
  if (!shown)
    prompt_.show(suite::MessageType::Warning,
                 QStringLiteral("Не удалось открыть описание программы: не найдена программа для просмотра.\r"
                                "Откройте файл в браузере сами (он доступен, пока открыт конфигуратор):\r%1")
                     .arg(manualPath),
                 suite::Ok);
}

bool TfrmMain::event(QEvent* event) {
  // Hints of menus and tool buttons never take over the status bar: its
  // panels (clock, time, processor clock) stay in view.
  if (event->type() == QEvent::StatusTip) return true;
  // The start screen's ticks count from the window on the screen: the
  // processor clock measurement between the window's creation and its
  // showing would otherwise make the first tick overdue, and the start
  // screen would be built before the window is first painted.
  if (event->type() == QEvent::Show && splashTicks_ == 0 && tmrShowMainStart->isActive()) tmrShowMainStart->start();
  // Back in the window: has another program changed the open file? Asked
  // once the activation is done, never in the middle of a command.
  if (event->type() == QEvent::WindowActivate && !commandRunning_)
    QTimer::singleShot(0, this, [this] {
      if (commandRunning_ || QApplication::activeModalWidget()) return;
      documents_->checkFileChanged();
      MenuButtonEn();
    });
  return QMainWindow::event(event);
}

void TfrmMain::tmrShowMainStartTimer() {
  if (splashTicks_ == 0) splash_ = new TfrmMainStart;
  if (splashTicks_ == 5 && splash_) splash_->show();
  if (splashTicks_ == 100) {
    delete splash_;
    splash_ = nullptr;
    tmrShowMainStart->stop();
  }
  ++splashTicks_;
}

void TfrmMain::tmrTimeTimer() { panels_[1]->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); }

void TfrmMain::closeEvent(QCloseEvent* event) {
  // A close from outside while a command runs (the window's close box during
  // programming, whose waits keep the window responsive) would destroy what
  // the command is working on: the window stays until the command ends.
  if (commandRunning_ && !exitRequested_) {
    event->ignore();
    return;
  }
  if (inspector_ && inspector_->hasInspector()) inspector_->commitEdit();
  const std::int32_t result = documents_->devClose();
  if (result < 0) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace quellor
