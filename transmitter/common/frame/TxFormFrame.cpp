#include "TxFormFrame.h"

#include "AboutWindow.h"
#include "ButtonGlyphs.h"
#include "KeyReadingPump.h"
#include "NumberBox.h"
#include "widgets/MessageBoxPrompt.h"
#include "PortChoiceDialog.h"
#include "SettingsMenu.h"
#include "SimulatorPanel.h"
#include "SpinRangeGuard.h"
#include "StartupTiming.h"
#include "WindowPlacement.h"
#include "WriteCommand.h"
#include "TxSeries.h"
#include "core/SeriesLog.h"
#include "core/InstalledData.h"
#include "core/PromptService.h"
#include "ImageFile.h"
#include "TemplateSource.h"
#include "ProgrammerConnection.h"
#include "TxProgramModel.h"
#include "SilentAbort.h"
#include "TSimpleIniFile.h"
#include "TxProgramTable.h"
#include "TransmitterWriter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <limits>

namespace tx {
namespace {

const QString& waitingCaption() {
  static const QString text = QStringLiteral("Ожидание отклика программатора");
  return text;
}

// The form's parameters, scrolled when the screen has less room than they
// need. It asks for their whole size, so that where there is room nothing
// scrolls.
class ParameterScrollArea final : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    return (widget() ? widget()->sizeHint() : QSize()) + QSize(frame, frame);
  }
};

// The window frame the window manager adds: the real one once known, else
// a title bar's height above and a border around.
QMargins frameMarginsOf(QWidget* window) {
  if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
    return handle->frameMargins();
  const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const int title = std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight),
                             2 * window->fontMetrics().height());
  return {border, title + border, border, border};
}

QSize grownBy(QSize size, const QMargins& m) { return size + QSize(m.left() + m.right(), m.top() + m.bottom()); }

QPushButton* makeButton(QWidget* parent, const char* name, const char16_t* caption, Glyph glyph) {
  auto* button = new QPushButton(buttonGlyph(glyph), QString::fromUtf16(caption), parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  button->setMinimumWidth(92);
  return button;
}

}  // namespace

QString settingsReadOnlyMessage(const SettingsPlace& settings) {
  return QStringLiteral("Программа %1 уже работает с файлом настроек %2. Настройки этой копии не будут "
                        "сохраняться, чтобы две копии не затирали друг друга: эта копия только читает "
                        "настройки и записывает образы «В\u00A0файл» и в передатчик.")
      .arg(settings.otherWriter, QFileInfo(settings.path).fileName());
}

QString portNotSavedMessage(const SettingsPlace& settings) {
  return QStringLiteral("Порт выбран только для этой копии программы и в файле настроек не сохранён: "
                        "файл %1 пишет программа %2.")
      .arg(QFileInfo(settings.path).fileName(), settings.otherWriter);
}

TxFormFrame::TxFormFrame(TxFrameEnvironment environment, std::unique_ptr<TxProgramModel> model, QWidget* parent)
    : QWidget(parent, Qt::Window), env_(std::move(environment)), model_(std::move(model)) {
  setObjectName(QStringLiteral("Form1"));
  suite::PromptService* shown = env_.prompt;
  if (!shown) {
    ownPrompt_ = std::make_unique<suite::MessageBoxPrompt>(this);
    shown = ownPrompt_.get();
  }
  keepingPrompt_ = std::make_unique<ErrorKeepingPrompt>(*shown);
  prompt_ = keepingPrompt_.get();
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
  settingsMenu_ = makeSettingsMenu(this, {[this] { choosePort(); }, [this] { return portChoiceLockedReason(); }});
}

QString TxFormFrame::portChoiceLockedReason() const {
  const QString fixed = connection_->portChoiceLockedReason();
  if (!fixed.isEmpty()) return fixed;
  if (busy_) return QStringLiteral("Порт можно сменить, когда программа закончит текущую операцию");
  return {};
}

void TxFormFrame::choosePort() {
  if (!portChoiceLockedReason().isEmpty()) return;
  PortChoiceDialog dialog(portChoiceItems(suite::connection::listSerialPorts(), common_), this);
  if (dialog.exec() != QDialog::Accepted) return;
  applyPortChoice(dialog.chosen());
}

void TxFormFrame::applyPortChoice(const PortChoiceItem& item) {
  // OK on the saved port that is not there now keeps it as it is.
  const std::optional<CommonSettings> chosen = withPortChoice(common_, item);
  if (!chosen) return;
  if (const suite::Result<void> stored =
          runSettingsTask(env_.settings, [&](TSimpleIniFile& ini) { storePortChoice(ini, *chosen); });
      !stored)
    prompt_->error(stored.message());
  else if (env_.settings.readOnly())
    prompt_->information(portNotSavedMessage(env_.settings));
  // This run goes on over the port chosen even when the file could not keep it.
  common_ = *chosen;
  connection_->reopen(common_.comPort, common_.portDevice);
  // A wait for the programmer goes on over the new port by itself; once the
  // program is ready, key reading starts again with the box on the new port.
  if (ready_ && env_.program->keyList) {
    link().detachKeyReading();
    retryKeyReading();
  }
}

void TxFormFrame::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addMenu(settingsMenu_);
  menu.exec(event->globalPos());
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
  // Number boxes whose text is no number of their range say so.
  rangeGuard_ = new SpinRangeGuard(*prompt_, this);
  for (QSpinBox* box : findChildren<QSpinBox*>()) rangeGuard_->watch(box);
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
  parameterScroll_ = new ParameterScrollArea(this);
  parameterScroll_->setObjectName(QStringLiteral("ParameterScroll"));
  parameterScroll_->setFrameShape(QFrame::NoFrame);
  parameterScroll_->setWidgetResizable(true);
  parameterArea_ = new QWidget;
  parameterArea_->setObjectName(QStringLiteral("ParameterArea"));
  parameterScroll_->setWidget(parameterArea_);
  layout->addWidget(parameterScroll_, 1);
  buildSeriesRow(layout);

  // The bottom rows: the status panel and the progress bar, then the
  // buttons; side by side where the window is wide enough for both.
  statusRow_ = new QHBoxLayout;
  statusRow_->setSpacing(6);
  Panel1 = new QLabel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setMinimumWidth(120);
  QFont statusFont = Panel1->font();
  statusFont.setBold(true);
  Panel1->setFont(statusFont);
  statusRow_->addWidget(Panel1);
  Gauge1 = new QProgressBar(this);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setRange(0, env_.program->writeMode == WriteMode::Page ? 127 : 4095);
  Gauge1->setValue(0);
  statusRow_->addWidget(Gauge1, 1);

  buttonRow_ = new QHBoxLayout;
  buttonRow_->setSpacing(6);
  buttonRow_->addStretch(1);
  BitBtn1 = makeButton(this, "BitBtn1", u"Запись", Glyph::Write);
  BitBtn6 = makeButton(this, "BitBtn6", u"В файл", Glyph::SaveToFile);
  BitBtn4 = makeButton(this, "BitBtn4", u"Восст.", Glyph::Restore);
  BitBtn5 = makeButton(this, "BitBtn5", u"Печать", Glyph::Print);
  BitBtn2 = makeButton(this, "BitBtn2", u"Выход", Glyph::Exit);
  for (QPushButton* b : {BitBtn1, BitBtn6, BitBtn4, BitBtn5, BitBtn2}) buttonRow_->addWidget(b);
  BitBtn1->setEnabled(false);
  BitBtn4->setEnabled(false);
  BitBtn6->setHidden(true);

  bottom_ = new QBoxLayout(QBoxLayout::LeftToRight);
  bottom_->setSpacing(6);
  bottom_->addLayout(statusRow_, 1);
  bottom_->addSpacing(8);
  bottom_->addLayout(buttonRow_);
  layout->addLayout(bottom_);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn6); });
  connect(BitBtn4, &QPushButton::clicked, this, &TxFormFrame::BitBtn4Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TxFormFrame::BitBtn5Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TxFormFrame::BitBtn2Click);
}

void TxFormFrame::buildSeriesRow(QBoxLayout* layout) {
  // Its own row above the status: the one-row width of the status and the
  // buttons stays as it was.
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  SeriesBox = new QCheckBox(QStringLiteral("Серия"), this);
  SeriesBox->setObjectName(QStringLiteral("SeriesBox"));
  SeriesBox->setToolTip(QStringLiteral("После каждой успешной записи номер объекта увеличивается на шаг; "
                                       "каждая запись отмечается в журнале серии"));
  auto* stepLabel = new QLabel(QStringLiteral("шаг"), this);
  stepLabel->setObjectName(QStringLiteral("SeriesStepLabel"));
  SeriesStep = new NumberBox(this);
  SeriesStep->setObjectName(QStringLiteral("SeriesStep"));
  SeriesStep->setRange(1, kLastObjectNumber - kFirstObjectNumber);
  SeriesStep->setValue(1);
  stepLabel->setBuddy(SeriesStep);
  SeriesLogLabel = new QLabel(this);
  SeriesLogLabel->setObjectName(QStringLiteral("SeriesLogLabel"));
  // A long file name does not widen the window; the whole path is its tooltip.
  SeriesLogLabel->setMinimumWidth(1);
  SeriesLogLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(SeriesBox);
  row->addSpacing(6);
  row->addWidget(stepLabel);
  row->addWidget(SeriesStep);
  row->addSpacing(12);
  row->addWidget(SeriesLogLabel, 1);
  layout->addLayout(row);
  connect(SeriesBox, &QCheckBox::toggled, this, &TxFormFrame::seriesToggled);
}

QString TxFormFrame::seriesLogPath() const { return seriesLog_ ? seriesLog_->path() : QString(); }

void TxFormFrame::seriesToggled(bool on) {
  if (!on) {
    seriesLog_.reset();
    SeriesLogLabel->clear();
    SeriesLogLabel->setToolTip({});
    return;
  }
  if (seriesLog_) return;
  const auto stayOff = [this] {
    const QSignalBlocker blocker(SeriesBox);
    SeriesBox->setChecked(false);
  };
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString suggested = QDir(documents.isEmpty() ? QDir::homePath() : documents)
                                .filePath(QLatin1String(env_.program->id) + QStringLiteral("-серия.csv"));
  std::optional<QString> path;
  if (seriesLogDialogHook) {
    path = seriesLogDialogHook(suggested);
  } else {
    QFileDialog dialog(this, QStringLiteral("Журнал серии"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A log that exists is appended to, so choosing it replaces nothing.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({QStringLiteral("Журнал серии (*.csv)"), QStringLiteral("Все файлы (*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().front();
  }
  if (!path) {
    stayOff();
    return;
  }
  suite::Result<suite::SeriesLog> opened = suite::SeriesLog::open(*path);
  if (!opened) {
    stayOff();
    prompt_->error(QStringLiteral("Серия не начата: %1").arg(opened.message()));
    return;
  }
  seriesLog_ = std::make_unique<suite::SeriesLog>(std::move(opened).value());
  SeriesLogLabel->setText(QStringLiteral("Журнал: %1").arg(QFileInfo(seriesLog_->path()).fileName()));
  SeriesLogLabel->setToolTip(QDir::toNativeSeparators(seriesLog_->path()));
}

void TxFormFrame::stopSeries() { SeriesBox->setChecked(false); }

void TxFormFrame::writeInSeries(const TemplateSource& source, const ImageDelivery& delivery) {
  // The reason of a failure is taken as the user saw it.
  keepingPrompt_->forgetError();
  WriteServices services{link(), *feedback_, *feedback_, *prompt_};
  WriteCommandReport report;
  const int object = model_->objectNumber();
  std::exception_ptr pending;
  bool exiting = false;
  try {
    runWriteCommand(*model_, env_.settings, source, services, delivery, &report);
  } catch (const ProgramExit&) {
    exiting = true;
    pending = std::current_exception();
  } catch (...) {
    pending = std::current_exception();
  }
  // Logged whatever ended the write; the program that is ending moves on to
  // no other object.
  finishSeriesAttempt(object, report, exiting ? QStringLiteral("Запись прервана: программа закрыта")
                                              : keepingPrompt_->lastError(),
                      !exiting);
  if (pending) std::rethrow_exception(pending);
}

void TxFormFrame::finishSeriesAttempt(int object, const WriteCommandReport& report, const QString& error,
                                      bool mayAdvance) {
  SeriesAttempt attempt;
  attempt.time = QDateTime::currentDateTime();
  attempt.object = object;
  attempt.written = report.outcome == WriteOutcome::Ok;
  if (report.chip) attempt.chip = chipName(*report.chip);
  // The image went to the box once the write began.
  if (report.image && (report.outcome || report.chip)) attempt.image = imageFileBytes(*report.image);
  if (!attempt.written) {
    if (report.outcome == WriteOutcome::Differs)
      attempt.message = QStringLiteral("Микросхема отличается от образа");
    else if (report.declined)
      attempt.message = QStringLiteral("Запись отменена: образ из заготовки шаблона");
    else if (!error.isEmpty())
      attempt.message = suite::withLineBreaks(error).replace(u'\n', u' ');
    else
      attempt.message = QStringLiteral("Запись не выполнена");
  }
  if (const suite::Result<void> logged = seriesLog_->append(seriesLogLine(*env_.program, attempt)); !logged) {
    stopSeries();
    prompt_->error(QStringLiteral("Серия остановлена: %1").arg(logged.message()));
    return;
  }
  if (!attempt.written || !mayAdvance) return;
  const std::optional<int> next = nextSeriesObject(object, SeriesStep->value());
  if (!next) {
    stopSeries();
    prompt_->information(seriesRangeEndMessage(object, SeriesStep->value()));
    return;
  }
  const suite::Result<NextObjectValues> moved = moveToNextObject(*model_, env_.settings, *prompt_, *next);
  if (!moved) {
    stopSeries();
    prompt_->error(QStringLiteral("Серия остановлена: %1").arg(moved.message()));
    return;
  }
  showModel();
}

void TxFormFrame::pump() {
  QCoreApplication::processEvents();
  if (pumpHook) pumpHook();
  if (exitRequested_) throw ProgramExit{};
}

bool TxFormFrame::FormCreate() {
  if (const suite::Result<void> read =
          runSettingsTask(env_.settings,
                          [this](TSimpleIniFile& ini) { common_ = readCommonSettings(ini, env_.program->readsMinVody); });
      !read)
    prompt_->error(read.message());
  // Said once: this copy goes on reading the settings, writing chips and
  // files, and saves nothing.
  if (env_.settings.readOnly()) prompt_->warning(settingsReadOnlyMessage(env_.settings));
  model_->commonSettingsRead(common_);
  showModel();
  connection_->open(common_.comPort, common_.portDevice);
  if (connection_->simulated() && env_.simulatorPanel) {
    simulatorPanel_ = new SimulatorPanel(*connection_, env_.program->keyList, this);
  }

  setWindowTitle(waitingCaption());
  feedback_->setCursorShape(CursorShape::QuestionArrow);
  placeOnScreen();
  show();
  if (simulatorPanel_) simulatorPanel_->show();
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

void TxFormFrame::fitBottomRows(int width) {
  const QMargins margins = layout()->contentsMargins();
  const int oneRow = margins.left() + statusRow_->minimumSize().width() + 2 * bottom_->spacing() + 8 +
                     buttonRow_->minimumSize().width() + margins.right();
  const QBoxLayout::Direction direction = oneRow <= width ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  if (bottom_->direction() != direction) bottom_->setDirection(direction);
}

void TxFormFrame::placeOnScreen() {
  const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!shownOn) return;
  // Sizes as shown: the style's polish is in them.
  ensurePolished();
  for (QWidget* child : findChildren<QWidget*>()) child->ensurePolished();
  const QMargins frame = frameMarginsOf(this);
  QSize panel;
  if (simulatorPanel_) {
    simulatorPanel_->adjustSize();
    panel = grownBy(simulatorPanel_->size(), frameMarginsOf(simulatorPanel_));
  }
  const auto place = [&] {
    const QSize least = grownBy(minimumSizeHint(), frame);
    QSize wanted = grownBy(sizeHint(), frame);
    WindowPlaces places = placeWindows(shownOn->availableGeometry(), wanted, least, panel);
    // A window narrower (shorter) than the form wants scrolls it, and the
    // scroll bar takes room of its own from the other direction.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (places.form.width() < wanted.width()) wanted.rheight() += bar;
    if (places.form.height() < wanted.height()) wanted.rwidth() += bar;
    if (wanted != grownBy(sizeHint(), frame)) places = placeWindows(shownOn->availableGeometry(), wanted, least, panel);
    return places;
  };
  fitBottomRows(std::numeric_limits<int>::max());
  WindowPlaces places = place();
  // Where the buttons do not fit beside the status, they go below it.
  fitBottomRows(places.form.width() - frame.left() - frame.right());
  if (bottom_->direction() != QBoxLayout::LeftToRight) places = place();
  resize(places.form.size().shrunkBy(frame));
  move(places.form.topLeft());  // a window's position is its frame's
  if (simulatorPanel_) {
    simulatorPanel_->resize(places.panel.size().shrunkBy(frameMarginsOf(simulatorPanel_)));
    simulatorPanel_->move(places.panel.topLeft());
  }
}

void TxFormFrame::runCommand(const std::function<void()>& body, bool allowedWhileWaiting) {
  if (busy_ || ended_ || (waiting_ && !allowedWhileWaiting)) return;
  busy_ = true;
  // The series is not turned on or off in the middle of a write.
  SeriesBox->setEnabled(false);
  try {
    body();
  } catch (const SilentAbort&) {
    // Its message has been shown.
  } catch (const ProgramExit&) {
  } catch (const std::exception& e) {
    feedback_->setCursorShape(CursorShape::Default);
    prompt_->error(QStringLiteral("Внутренняя ошибка программы: %1").arg(QString::fromLocal8Bit(e.what())));
  }
  busy_ = false;
  SeriesBox->setEnabled(true);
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
    // Only the numbers the boxes show are written.
    if (rangeGuard_ && !rangeGuard_->allInRange()) return;
    const TemplateSource source =
        templateSourceFor(*env_.program, env_.workingDir, env_.programDir, connection_->simulated());
    WriteServices services{link(), *feedback_, *feedback_, *prompt_};
    ImageDelivery delivery;
    if (toFile) {
      // A file outlives the session and may reach a real chip through
      // another programmer, so it is questioned even when the box is
      // simulated.
      delivery = {ImageUse::File, true, [this](const TxImage& image) { saveToFile(image); }};
    } else {
      // A generated placeholder is no transmitter program: never let it
      // reach a real chip without the user's say. The simulated chip is
      // there to try things out. The bar starts from empty, not from where
      // the last write left it.
      delivery = {ImageUse::Chip, !connection_->simulated(),
                  [this](const TxImage&) { Gauge1->setValue(Gauge1->minimum()); }};
    }
    if (!toFile && seriesLog_)
      writeInSeries(source, delivery);
    else
      runWriteCommand(*model_, env_.settings, source, services, delivery);
  });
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
  if (const suite::Result<void> saved = saveImageFile(*path, image); !saved) prompt_->error(saved.message());
}

void TxFormFrame::BitBtn4Click() {
  runCommand([this] {
    const suite::Result<void> restored = readSettingsTask(
        env_.settings.path, env_.settings.readFallback, [this](const TSimpleIniFile& ini) { model_->restoreObject(ini); });
    if (!restored) {
      prompt_->error(restored.message());
      return;
    }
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
    fitBottomRows(width());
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
