#pragma once
// The window frame all twelve transmitter programmers share: the start-up
// wait for the programmer, the status panel, the progress bar and the five
// buttons ("Запись", "В файл", "Восст.", "Печать", "Выход"), the series
// ("Серия": one object after another, each write logged), the programmer
// link and the settings file, printing, the About window (F1) and the
// service key Ctrl+Alt+Insert. Under it lies the program's headless model,
// which decides the checks, the settings of one object and the image; a
// form kind derives from the frame, lays its controls into parameterArea(),
// shows the model and forwards the user's changes to it.
#include "FormPrinter.h"
#include "FrameFeedback.h"
#include "TxFrameEnvironment.h"
#include "TxImage.h"
#include "CommonSettings.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace suite {
class SeriesLog;
}

class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QBoxLayout;
class QHBoxLayout;
class QTimer;

namespace tx {

class AboutWindow;
class KeyReadingPump;
class ProgrammerConnection;
class ProgrammerLink;
class SimulatorPanel;
class SpinRangeGuard;
class TxProgramModel;
struct PortChoiceItem;
class ErrorKeepingPrompt;
struct ImageDelivery;
struct TemplateSource;
struct WriteCommandReport;

// Where another program writes the settings file (SettingsPlace::readOnly):
// the warning at start, and what "Порт программатора…" says after a choice
// that is kept for this run only.
QString settingsReadOnlyMessage(const SettingsPlace& settings);
QString portNotSavedMessage(const SettingsPlace& settings);

// Thrown out of a wait once "Выход" was pressed, so that whatever runs
// unwinds at once; caught where the command began.
struct ProgramExit {};

class TxFormFrame : public QWidget {
  Q_OBJECT
 public:
  TxFormFrame(TxFrameEnvironment environment, std::unique_ptr<TxProgramModel> model, QWidget* parent = nullptr);
  ~TxFormFrame() override;

  // Start-up: settings, port, the wait for the programmer, the ready
  // caption, key reading. False when the program is to end ("Выход" during
  // the wait); the caller then does not enter the event loop.
  bool FormCreate();

  // The frame's controls, by the form's names.
  QPushButton* BitBtn1 = nullptr;  // "Запись"
  QPushButton* BitBtn6 = nullptr;  // "В файл", hidden until Ctrl+Alt+Insert
  QPushButton* BitBtn4 = nullptr;  // "Восст."
  QPushButton* BitBtn5 = nullptr;  // "Печать"
  QPushButton* BitBtn2 = nullptr;  // "Выход"
  QLabel* Panel1 = nullptr;        // write status
  QProgressBar* Gauge1 = nullptr;  // write progress
  // The series: on, each successful "Запись" moves the form to the object
  // number plus the step; every write is logged.
  QCheckBox* SeriesBox = nullptr;       // "Серия"
  QSpinBox* SeriesStep = nullptr;       // "шаг"
  QLabel* SeriesLogLabel = nullptr;     // the log's file name while the series is on

  // Handlers.
  void BitBtn1Click(QObject* sender);  // "Запись" and "В файл"
  void BitBtn4Click();                 // "Восст."
  void BitBtn5Click();                 // "Печать"
  void BitBtn2Click();                 // "Выход"
  void FormClose();
  void showAbout();
  // "Серия" turned on: the log file is asked for and opened (appended to);
  // cancelled or refused, the series stays off. Turned off: the log closes.
  void seriesToggled(bool on);
  bool seriesRunning() const { return seriesLog_ != nullptr; }
  QString seriesLogPath() const;
  // Turns the series off (the check box follows).
  void stopSeries();
  // "Порт программатора…": the dialog, then the choice stored in the
  // settings file and the port opened at once. The item is locked (its
  // reason as a tooltip) under --simulate, --port and while a command runs.
  void choosePort();
  void applyPortChoice(const PortChoiceItem& item);
  QString portChoiceLockedReason() const;
  // Key reading stopped because the box stopped answering (a failed write,
  // a pulled cable): asked again every kKeyRetryMs while the form is idle,
  // and started again once the box answers.
  void retryKeyReading();
  static constexpr int kKeyRetryMs = 2000;

  TxProgramModel& model() { return *model_; }
  const TxProgramModel& model() const { return *model_; }
  suite::PromptService& prompt() { return *prompt_; }
  ProgrammerConnection& connection() { return *connection_; }
  ProgrammerLink& link();
  FrameFeedback& feedback() { return *feedback_; }
  FormPrinter& printer() { return *printer_; }
  const TxProgramInfo& program() const { return *env_.program; }
  const TxFrameEnvironment& environment() const { return env_; }
  const CommonSettings& common() const { return common_; }
  bool exitRequested() const { return exitRequested_; }
  bool ready() const { return ready_; }
  bool commandRunning() const { return busy_; }
  AboutWindow* aboutWindow() const;
  KeyReadingPump& keyPump() { return *keyPump_; }

  // Hooks. saveDialogHook replaces the save dialog of "В файл" (nothing =
  // cancelled); endProgramHook replaces the posted quit; pumpHook runs in
  // every wait after the event queue was serviced.
  std::function<std::optional<QString>(const QString& suggested)> saveDialogHook;
  // Replaces the dialog that asks for the series log (nothing = cancelled).
  std::function<std::optional<QString>(const QString& suggested)> seriesLogDialogHook;
  std::function<void()> endProgramHook;
  std::function<void()> pumpHook;

 protected:
  // Where the program lays out its controls; it scrolls where the screen
  // is smaller than the form.
  QWidget* parameterArea() const { return parameterArea_; }

  // The form kind's part: show the model's values (after the start-up hook
  // and after "Восст."), and take a key read from the programmer.
  virtual void showModel() {}
  virtual void keyRead(const QString&) {}

  // A form's constructor calls setUpControls(): its controls built, showing
  // the form's design values (saved values come in only through "Восст."),
  // then each connected to the model.
  void setUpControls();
  virtual void buildControls() {}
  virtual void connectControls() {}
  // A form's destructor calls it first: nothing a control says while it is
  // being taken down reaches the model.
  void disconnectControls();
  // Forwards a change of a control to the model and shows the model again;
  // changes that come from showing the model (showing_ set) are not
  // forwarded.
  void forward(const std::function<void()>& change);
  bool showing_ = false;

  bool eventFilter(QObject* watched, QEvent* event) override;
  // A right click on the window opens the "Настройка" menu.
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QMenu* settingsMenu_ = nullptr;  // "Настройка"
  void buildFrame();
  // Sizes the window (and the simulator's beside it) to the screen's free
  // area and puts both on it.
  void placeOnScreen();
  // The buttons beside the status panel and the bar when a window of this
  // width holds them all in one row, else below them.
  void fitBottomRows(int width);
  void pump();
  // Runs one command: ignored while another runs; messages shown before a
  // SilentAbort are the only ones; "Выход" inside it ends the program after.
  void runCommand(const std::function<void()>& body, bool allowedWhileWaiting = false);
  void saveToFile(const TxImage& image);
  // "Запись" while the series is on: the write, its log line, and after a
  // success the next object.
  void writeInSeries(const TemplateSource& source, const ImageDelivery& delivery);
  void finishSeriesAttempt(int object, const WriteCommandReport& report, const QString& error, bool mayAdvance);
  void buildSeriesRow(QBoxLayout* layout);
  QString imageFileFolder() const;
  void endProgram();
  bool formKeyDown(int key, Qt::KeyboardModifiers modifiers);

  TxFrameEnvironment env_;
  std::unique_ptr<TxProgramModel> model_;
  std::unique_ptr<suite::PromptService> ownPrompt_;
  // Every message of the window goes through it; a series write takes the
  // reason of its failure from it, whichever part showed it.
  std::unique_ptr<ErrorKeepingPrompt> keepingPrompt_;
  suite::PromptService* prompt_ = nullptr;
  QScrollArea* parameterScroll_ = nullptr;
  QWidget* parameterArea_ = nullptr;
  QBoxLayout* bottom_ = nullptr;
  QHBoxLayout* statusRow_ = nullptr;
  QHBoxLayout* buttonRow_ = nullptr;
  std::unique_ptr<suite::SeriesLog> seriesLog_;
  std::unique_ptr<FrameFeedback> feedback_;
  std::unique_ptr<ProgrammerConnection> connection_;
  std::unique_ptr<FormPrinter> printer_;
  KeyReadingPump* keyPump_ = nullptr;
  QPointer<AboutWindow> about_;
  QPointer<SimulatorPanel> simulatorPanel_;
  SpinRangeGuard* rangeGuard_ = nullptr;
  QTimer* keyRetry_ = nullptr;
  CommonSettings common_;
  bool waiting_ = false;
  bool busy_ = false;
  bool ready_ = false;
  bool exitRequested_ = false;
  bool ended_ = false;
};

}  // namespace tx
