#include "TxFormFrame.h"

#include "AboutWindow.h"
#include "ButtonGlyphs.h"
#include "KeyReadingPump.h"
#include "widgets/MessageBoxPrompt.h"
#include "SimulatorPanel.h"
#include "StartupTiming.h"
#include "command/WriteRoad.h"
#include "core/InstalledData.h"
#include "core/PromptService.h"
#include "image/ImageFile.h"
#include "image/TemplateSource.h"
#include "link/ProgrammerConnection.h"
#include "model/TxProgramModel.h"
#include "link/SilentAbort.h"
#include "settings/SettingsError.h"
#include "settings/TSimpleIniFile.h"
#include "variants/TxProgramTable.h"
#include "write/TransmitterWriter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace tx {
namespace {

const QString& waitingCaption() {
  static const QString text = QStringLiteral("Ожидание отклика программатора");
  return text;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char16_t* caption, Glyph glyph) {
  auto* button = new QPushButton(buttonGlyph(glyph), QString::fromUtf16(caption), parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  button->setMinimumWidth(92);
  return button;
}

}  // namespace

TxFormFrame::TxFormFrame(TxFrameEnvironment environment, std::unique_ptr<TxProgramModel> model, QWidget* parent)
    : QWidget(parent, Qt::Window), env_(std::move(environment)), model_(std::move(model)) {
  setObjectName(QStringLiteral("Form1"));
  if (env_.prompt) {
    prompt_ = env_.prompt;
  } else {
    ownPrompt_ = std::make_unique<suite::MessageBoxPrompt>(this);
    prompt_ = ownPrompt_.get();
  }
  buildFrame();
  feedback_ = std::make_unique<FrameFeedback>(this, Panel1, Gauge1);
  printer_ = std::make_unique<FormPrinter>(*prompt_);
  connection_ = std::make_unique<ProgrammerConnection>(*env_.program, env_.link, env_.clock, *prompt_, *feedback_,
                                                       [this] { pump(); });
  keyPump_ = new KeyReadingPump(link(), connection_->port(), this);
  link().setKeyReadingListener([this](bool attached) { keyPump_->setAttached(attached); });
  link().setKeyReceiver([this](const QString& key) { keyRead(key); });
  link().setKeyContactSelected([this] { return model_->keyContactSelected(); });
  qApp->installEventFilter(this);
}

TxFormFrame::~TxFormFrame() {
  qApp->removeEventFilter(this);
  if (about_) delete about_.data();
  if (simulatorPanel_) delete simulatorPanel_.data();
}

ProgrammerLink& TxFormFrame::link() { return connection_->link(); }

void TxFormFrame::setUpControls() {
  buildControls();
  showModel();
  connectControls();
}

void TxFormFrame::disconnectControls() {
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void TxFormFrame::forward(const std::function<void()>& change) {
  if (showing_) return;
  change();
  showModel();
}

AboutWindow* TxFormFrame::aboutWindow() const { return about_.data(); }

void TxFormFrame::buildFrame() {
  setWindowTitle(waitingCaption());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);
  parameterArea_ = new QWidget(this);
  parameterArea_->setObjectName(QStringLiteral("ParameterArea"));
  layout->addWidget(parameterArea_, 1);

  auto* bar = new QHBoxLayout;
  bar->setSpacing(6);
  Panel1 = new QLabel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setMinimumWidth(120);
  QFont statusFont = Panel1->font();
  statusFont.setBold(true);
  Panel1->setFont(statusFont);
  bar->addWidget(Panel1);
  Gauge1 = new QProgressBar(this);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setRange(0, env_.program->writeMode == WriteMode::Page ? 127 : 4095);
  Gauge1->setValue(0);
  bar->addWidget(Gauge1, 1);
  bar->addSpacing(8);

  BitBtn1 = makeButton(this, "BitBtn1", u"Запись", Glyph::Write);
  BitBtn6 = makeButton(this, "BitBtn6", u"В файл", Glyph::SaveToFile);
  BitBtn4 = makeButton(this, "BitBtn4", u"Восст.", Glyph::Restore);
  BitBtn5 = makeButton(this, "BitBtn5", u"Печать", Glyph::Print);
  BitBtn2 = makeButton(this, "BitBtn2", u"Выход", Glyph::Exit);
  for (QPushButton* b : {BitBtn1, BitBtn6, BitBtn4, BitBtn5, BitBtn2}) bar->addWidget(b);
  BitBtn1->setEnabled(false);
  BitBtn4->setEnabled(false);
  BitBtn6->setHidden(true);
  layout->addLayout(bar);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn6); });
  connect(BitBtn4, &QPushButton::clicked, this, &TxFormFrame::BitBtn4Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TxFormFrame::BitBtn5Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TxFormFrame::BitBtn2Click);
}

void TxFormFrame::pump() {
  QCoreApplication::processEvents();
  if (pumpHook) pumpHook();
  if (exitRequested_) throw ProgramExit{};
}

bool TxFormFrame::FormCreate() {
  try {
    runSettingsTask(env_.settings.path, env_.settings.readFallback,
                    [this](TSimpleIniFile& ini) { common_ = readCommonSettings(ini, env_.program->readsMinVody); });
  } catch (const SettingsError& e) {
    prompt_->error(e.message());
  }
  model_->commonSettingsRead(common_);
  showModel();
  connection_->open(common_.comPort);
  if (connection_->simulated() && env_.simulatorPanel) {
    simulatorPanel_ = new SimulatorPanel(*connection_, env_.program->keyList, this);
  }

  setWindowTitle(waitingCaption());
  feedback_->setCursorShape(CursorShape::QuestionArrow);
  show();
  if (simulatorPanel_) simulatorPanel_->showBeside(this);
  waiting_ = true;
  try {
    link().waitForProgrammer([this] { return !BitBtn6->isHidden(); });
  } catch (const ProgramExit&) {
  }
  waiting_ = false;
  if (exitRequested_) {
    endProgram();
    return false;
  }

  feedback_->setCursorShape(CursorShape::Default);
  setWindowTitle(readyCaption(*env_.program, common_.minVody));
  BitBtn1->setEnabled(true);
  BitBtn4->setEnabled(true);
  ready_ = true;
  reportStartupStep((QStringLiteral("ready caption shown: ") + windowTitle()).toUtf8().constData());
  if (env_.program->keyList) {
    runCommand([this] { link().StartKeyReading(); });
    keyRetry_ = new QTimer(this);
    keyRetry_->setInterval(kKeyRetryMs);
    connect(keyRetry_, &QTimer::timeout, this, &TxFormFrame::retryKeyReading);
    keyRetry_->start();
  }
  return !exitRequested_;
}

void TxFormFrame::runCommand(const std::function<void()>& body, bool allowedWhileWaiting) {
  if (busy_ || ended_ || (waiting_ && !allowedWhileWaiting)) return;
  busy_ = true;
  try {
    body();
  } catch (const SilentAbort&) {
    // Its message has been shown.
  } catch (const ProgramExit&) {
  } catch (const SettingsError& e) {
    prompt_->error(e.message());
  } catch (const std::exception& e) {
    feedback_->setCursorShape(CursorShape::Default);
    prompt_->error(QStringLiteral("Внутренняя ошибка программы: %1").arg(QString::fromLocal8Bit(e.what())));
  }
  busy_ = false;
  if (exitRequested_ && !waiting_) endProgram();
}

void TxFormFrame::retryKeyReading() {
  if (!env_.program->keyList || !ready_ || busy_ || ended_ || link().keyReadingAttached()) return;
  // Quietly: a box that still does not answer is asked again later.
  runCommand([this] {
    if (link().ResetProgrammer(false)) link().StartKeyReading();
  });
}

void TxFormFrame::BitBtn1Click(QObject* sender) {
  const bool toFile = sender == BitBtn6;
  runCommand([this, toFile] {
    BuildServices services{*prompt_, *feedback_, link()};
    const TemplateSource source =
        templateSourceFor(*env_.program, env_.workingDir, env_.programDir, connection_->simulated());
    const std::optional<TxImage> image = imageForWrite(*model_, env_.settings, source, services);
    if (!image) return;
    if (toFile)
      saveToFile(*image);
    else
      writeToChip(*image);
  });
}

void TxFormFrame::writeToChip(const TxImage& image) {
  // A generated placeholder is no transmitter program: never let it reach
  // a real chip without the user's say. The simulated chip is there to try
  // things out.
  if (!connection_->simulated() && !placeholderAccepted(*prompt_, *env_.program, image, ImageUse::Chip)) {
    if (env_.program->keyList) link().StartKeyReading();
    return;
  }
  // The bar starts from empty, not from where the last write left it.
  Gauge1->setValue(Gauge1->minimum());
  WriteServices services{link(), *feedback_, *feedback_, *prompt_};
  writeImage(services, image);
}

QString TxFormFrame::imageFileFolder() const {
  // A program run from its build folder saves beside itself. An installed
  // one (its data folder <prefix>/share/quellor is there) never suggests its
  // own folder, even when it could write there (run as root): the files go
  // to the user's own folder, as its settings do.
  const QFileInfo dir(env_.programDir);
  const bool installed = QFileInfo(suite::installedDataFolder(env_.programDir, QString())).isDir();
  if (!installed && dir.isDir() && dir.isWritable()) return env_.programDir;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QDir::homePath() : documents;
}

void TxFormFrame::saveToFile(const TxImage& image) {
  // A file outlives the session and may reach a real chip through another
  // programmer, so it is questioned even when the box is simulated.
  if (!placeholderAccepted(*prompt_, *env_.program, image, ImageUse::File)) return;
  const QString suggested =
      defaultImageFileName(imageFileFolder(), env_.program->imageFilePrefix, model_->objectNumber());
  std::optional<QString> path;
  if (saveDialogHook) {
    path = saveDialogHook(suggested);
  } else {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(imageFileFilter().split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(QLatin1String(kImageFileSuffix));
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().front();
  }
  if (!path) return;
  QString error;
  if (!saveImageFile(*path, image, &error)) prompt_->error(error);
}

void TxFormFrame::BitBtn4Click() {
  runCommand([this] {
    const TSimpleIniFile ini(env_.settings.path, env_.settings.readFallback);
    model_->restoreObject(ini);
    showModel();
  });
}

void TxFormFrame::BitBtn5Click() {
  runCommand(
      [this] {
        const QString pdf = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                .filePath(QLatin1String(env_.program->id) + QStringLiteral(".pdf"));
        if (printer_->print(this, pdf) == FormPrinter::Result::SavedAsPdf)
          prompt_->information(QStringLiteral("Страница сохранена в файл PDF:\r%1")
                                   .arg(QDir::toNativeSeparators(printer_->savedPdfPath())));
      },
      true);
}

void TxFormFrame::BitBtn2Click() {
  exitRequested_ = true;
  link().requestExit();
  // Inside a wait the command unwinds first and ends the program then.
  if (!busy_ && !waiting_) endProgram();
}

void TxFormFrame::endProgram() {
  if (ended_) return;
  ended_ = true;
  FormClose();
  hide();
  if (endProgramHook)
    endProgramHook();
  else
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TxFormFrame::FormClose() {
  if (keyRetry_) keyRetry_->stop();
  keyPump_->setAttached(false);
  connection_->close();
  if (about_) about_->close();
  if (simulatorPanel_) simulatorPanel_->close();
}

void TxFormFrame::closeEvent(QCloseEvent* event) {
  if (!ended_) BitBtn2Click();
  // Inside a wait the window goes once the wait has unwound.
  if (ended_)
    event->accept();
  else
    event->ignore();
}

void TxFormFrame::showAbout() {
  if (!env_.program->aboutWindow) return;
  if (!about_)
    about_ = new AboutWindow(QString::fromUtf16(env_.program->caption), captionVersionText(*env_.program));
  about_->show();
  about_->raise();
  about_->activateWindow();
}

bool TxFormFrame::formKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Exactly Ctrl and Alt: Ctrl+Shift+Alt+Insert is not the service key. The
  // keypad flag only says where the Insert key sits.
  const Qt::KeyboardModifiers pressed = modifiers & ~Qt::KeypadModifier;
  if (key == Qt::Key_Insert && pressed == (Qt::ControlModifier | Qt::AltModifier)) {
    BitBtn6->setHidden(!BitBtn6->isHidden());
    BitBtn1->setEnabled(true);
    BitBtn4->setEnabled(true);
    return true;
  }
  if (key == Qt::Key_F1) {
    showAbout();
    return true;
  }
  return false;
}

bool TxFormFrame::eventFilter(QObject* watched, QEvent* event) {
  // The form sees every key first, whichever of its controls has the focus.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (formKeyDown(key->key(), key->modifiers())) return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tx
