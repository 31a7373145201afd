// Draws the `txrvkex` window in its main states into PNG files, for
// reviewing the look of the program without hardware or a desktop:
//
//   QT_QPA_PLATFORM=offscreen txrvkex_screens OUTPUT_FOLDER
//
// The window runs on the programmer-box simulator in virtual time.
#include "AboutWindow.h"
#include "FormPrinter.h"
#include "core/PromptService.h"
#include "KeyReadingPump.h"
#include "widgets/MessageBoxPrompt.h"
#include "zones/ZoneInputForm.h"
#include "TxProgramTable.h"
#include "KeyCode.h"
#include "Clock.h"
#include "ProgrammerConnection.h"
#include "ProgrammerSimulator.h"
#include "zones/KeyListPanel.h"
#include "zones/ZoneRowsPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace {

// Renders the widget as it is now into NAME.png in the output folder and prints that path to
// standard output, one per line.
void save(QWidget* w, const QDir& out, const char* name) {
  const QString path = out.filePath(QLatin1String(name) + QStringLiteral(".png"));
  w->grab().save(path);
  std::printf("%s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv) {
  // The Fusion style is set before any window is built, so every shot uses the same style.
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  if (argc < 2) {
    std::fprintf(stderr, "usage: txrvkex_screens OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // Settings live in a temporary folder that is deleted at exit, so no existing settings file is
  // read or changed.
  QTemporaryDir dir;
  auto clock = std::make_shared<tx::VirtualClock>();
  tx::TxFrameEnvironment env;
  env.program = tx::findTxProgram("txrvkex");
  env.link.simulate = true;
  env.settings = {dir.filePath(QStringLiteral("RVK_Ex.dat")), {}, false};
  env.workingDir = env.programDir = dir.path();
  env.clock = clock;
  env.simulatorPanel = false;
  tx::ZoneInputForm form(env);
  form.endProgramHook = [] {};
  form.FormCreate();
  auto& box = *form.connection().simulator();
  // Three keys are touched on the simulated box; each is polled right away so the pump reads it
  // before the next touch.
  for (std::uint8_t k : {0x10, 0x2C, 0x47}) {
    box.touchKey(tx::sim::keyRom(0x01, {k, 0xA1, 0x33, 0x0C, 0x00, 0x00}), clock->seconds());
    form.keyPump().poll();
  }
  form.keyGroup()->KbdCodeEnterClick();
  QApplication::processEvents();
  save(&form, out, "form-ready");

  bool grabbed = false;
  // Called while the form writes; the first time Gauge1 shows exactly 60 a mid-write shot is
  // saved, and the flag keeps it from being saved again.
  form.pumpHook = [&] {
    if (!grabbed && form.Gauge1->value() == 60) {
      grabbed = true;
      save(&form, out, "form-writing");
    }
  };
  form.BitBtn1->click();
  // The hook is cleared once click returns, so later pumping does not call a lambda that holds
  // references to locals.
  form.pumpHook = nullptr;
  save(&form, out, "form-written");

  form.KeyContact->setChecked(true);
  form.ArmDly->setValue(30);
  form.Freq2->setChecked(true);
  form.Doubler->setChecked(true);
  form.indicator();
  QApplication::processEvents();
  save(&form, out, "form-key-contact-delay");

  // "Печать" without a printer: the page goes to a PDF file.
  suite::RecordingPrompt yes;
  yes.queueAnswer(suite::Yes);
  tx::FormPrinter printer(yes);
  // With no printer, the PDF dialog answered with printed.pdf and Yes queued for the prompt,
  // printing runs without any user input.
  printer.printerAvailable = [] { return false; };
  printer.pdfFileDialog = [&](QWidget*, const QString&) { return std::optional<QString>(out.filePath("printed.pdf")); };
  printer.print(&form, {});
  std::printf("%s\n", qPrintable(out.filePath("printed.pdf")));

  // A message box over the window, as the user sees a check message.
  suite::MessageBoxPrompt prompt(&form);
  // warning blocks in its own modal loop, so the shot is taken from a timer 50 ms later, which
  // then closes the box so that warning returns.
  QTimer::singleShot(50, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      save(box, out, "message-warning");
      box->close();
    }
  });
  prompt.warning(QStringLiteral("Зона с задержкой!"));

  tx::AboutWindow about(QStringLiteral("Зефра РВК с расширителем"), QStringLiteral("2.0.0"));
  about.show();
  // 40 frames here and 200 more below give shots of frames 40 and 240.
  for (int i = 0; i < 40; ++i) about.nextFrame();
  QApplication::processEvents();
  save(&about, out, "about-frame40");
  for (int i = 0; i < 200; ++i) about.nextFrame();
  QApplication::processEvents();
  save(&about, out, "about-frame240");
  return 0;
}
