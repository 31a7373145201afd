#include "ProgramCommand.h"

#include "OpenedConfiguration.h"
#include "StreamPrompt.h"

#include "LptPortSetting.h"
#include "PortKitStartup.h"
#include "ProgrammingDriver.h"
#include "ProgrammingResults.h"
#include "SimulationOptions.h"
#include "SpiTrace.h"
#include "VirtualPortKit.h"
#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace quellor {

namespace {

// The process label and progress bar as one terminal line, redrawn in
// place; into a file or a pipe, a line for each step and each tenth.
class TerminalProgress final : public suite::ProgressSink {
 public:
  TerminalProgress(QTextStream& out, bool interactive) : out_(out), interactive_(interactive) {}
  ~TerminalProgress() override { finishLine(); }
  void setProcessText(const QString& text) override {
    const QString trimmed = text.trimmed();
    if (trimmed == label_) return;
    finishLine();
    label_ = trimmed;  // a blank label ends the bar
    percent_ = 0;
    draw();
  }
  void setProgressRange(int minimum, int maximum) override {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  void setProgressPosition(int position) override {
    const int span = std::max(1, maximum_ - minimum_);
    const int percent = std::clamp((position - minimum_) * 100 / span, 0, 100);
    if (percent == percent_ || (!interactive_ && percent / 10 == percent_ / 10)) return;
    percent_ = percent;
    draw();
  }
  void finishLine() {
    if (!drawn_) return;
    out_ << '\n';
    out_.flush();
    drawn_ = false;
  }

 private:
  void draw() {
    if (label_.isEmpty()) return;
    const int filled = percent_ / 5;
    if (interactive_) out_ << '\r';
    out_ << label_.leftJustified(18) << " [" << QString(filled, u'#') << QString(20 - filled, u'.') << "] "
         << QString::number(percent_).rightJustified(3) << '%';
    if (interactive_) {
      drawn_ = true;
    } else {
      out_ << '\n';
    }
    out_.flush();
  }
  QTextStream& out_;
  bool interactive_;
  QString label_;
  int minimum_ = 0, maximum_ = 100, percent_ = 0;
  bool drawn_ = false;
};

class TerminalView final : public isp::ProgrammingView, public isp::PortChooser {
 public:
  TerminalView(QTextStream& err, int ports) : err_(err), ports_(ports) {}
  void setElapsedTime(const QString& text) override { elapsed_ = text; }
  void setPercentageVisible(bool) override {}
  void playSuccessSound() override {}
  void startAlert(isp::AlertKind) override {}
  void stopAlert() override {}
  std::optional<std::int32_t> choosePort() override {
    err_ << QStringLiteral("Порт недоступен; укажите --port от 1 до %1.").arg(ports_) << Qt::endl;
    return std::nullopt;
  }
  QString elapsed() const { return elapsed_; }

 private:
  QTextStream& err_;
  int ports_;
  QString elapsed_;
};

class FileTrace final : public isp::SpiTrace {
 public:
  explicit FileTrace(const QString& fileName) : file_(fileName) {}
  bool open() { return file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text); }
  void instruction(isp::Operation operation, const std::vector<isp::TracedByte>& bytes,
                   std::uint32_t waitUs) override {
    file_.write(isp::traceLine(operation, bytes, waitUs).toLatin1() + '\n');
  }
  // Whether every line reached the file: the last buffered lines are
  // written by the flush, so its result counts too.
  bool close() {
    const bool ok = file_.flush() && file_.error() == QFileDevice::NoError;
    file_.close();
    return ok;
  }

 private:
  QFile file_;
};

QByteArray bytesOf(const std::vector<std::uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

int usage(QTextStream& err, const QString& message) {
  err << message << Qt::endl << QStringLiteral("Справка: quellor-cli program --help") << Qt::endl;
  return 2;
}

}  // namespace

int runProgramCommand(const QString& fileName, const QStringList& options, const FactoryImageStore& images,
                      StreamPrompt& prompt, QTextStream& out, QTextStream& err) {
  std::int32_t port = 0;
  QString dumpDir, traceFile;
  QStringList simulation{QStringLiteral("quellor-cli")};
  for (qsizetype i = 0; i < options.size(); ++i) {
    const QString& a = options[i];
    const bool hasValue = i + 1 < options.size();
    if (a == QLatin1String("--port") && hasValue) {
      bool ok = false;
      port = options[++i].toInt(&ok);
      if (!ok || port < 1) return usage(err, QStringLiteral("Неверный номер порта: %1").arg(options[i]));
    } else if (a == QLatin1String("--chip-dump") && hasValue) {
      dumpDir = options[++i];
    } else if (a == QLatin1String("--trace") && hasValue) {
      traceFile = options[++i];
    } else if (a.startsWith(QLatin1String("--simulate="))) {
      simulation << QStringLiteral("--simulate-chip=") + a.mid(11);
    } else if (a.startsWith(QLatin1String("--simulate"))) {
      simulation << a;
    } else if (a != QLatin1String("--yes")) {
      return usage(err, QStringLiteral("Лишний параметр: %1").arg(a));
    }
  }
  const isp::SimulationOptions sim = isp::parseSimulationOptions(simulation);
  if (!sim.error.isEmpty()) return usage(err, sim.error);
  if (!sim.simulate && (!dumpDir.isEmpty() || !traceFile.isEmpty()))
    return usage(err, QStringLiteral("--chip-dump и --trace работают только с --simulate."));

  const std::unique_ptr<isp::Clock> clock = isp::createClock(sim);
  const std::unique_ptr<isp::PortKit> kit = isp::createPortKit(sim, *clock);
  if (!isp::startPortKit(*kit, prompt) || !isp::programmingAvailable(*kit)) {
    isp::stopPortKit(*kit);
    err << QStringLiteral("Программирование невозможно: нет доступного параллельного порта.") << Qt::endl;
    return 1;
  }
  if (port == 0) {
    isp::LptPortSetting remembered;
    port = std::max(1, remembered.load());
  }

  TerminalView view(err, kit->GetLPTNumPorts());
  isp::ProgrammingDriver driver(*kit, *clock, prompt, view);
  std::unique_ptr<FileTrace> trace;
  if (!traceFile.isEmpty()) {
    trace = std::make_unique<FileTrace>(traceFile);
    if (!trace->open()) {
      err << QStringLiteral("Не могу записать в %1").arg(traceFile) << Qt::endl;
      isp::stopPortKit(*kit);
      return 1;
    }
    driver.setTrace(trace.get());
  }
  // The configuration is loaded as the window loads it; its device object
  // programs through this driver.
  OpenedConfiguration config(DeviceContext{&prompt, &images, &driver});
  if (!config.open(fileName)) {
    err << config.error() << Qt::endl;
    isp::stopPortKit(*kit);
    return 1;
  }
  std::int32_t result = 0;
  {
    TerminalProgress progress(out, out.string() == nullptr && isatty(STDOUT_FILENO) != 0);
    result = driver.devProgramming(config.device(), port, view, progress);
  }
  int status = 0;
  if (result != isp::kRunSucceeded) {
    const std::int32_t code = driver.lastProgramResult();
    status = code <= -1 && code >= -3 ? 10 - code : 1;
  } else {
    out << QStringLiteral("Время программирования: %1").arg(view.elapsed()) << Qt::endl;
  }

  if (trace && !trace->close()) {
    err << QStringLiteral("Не могу записать в %1").arg(traceFile) << Qt::endl;
    if (status == 0) status = 1;
  }
  if (!dumpDir.isEmpty()) {
    const auto* virtualKit = dynamic_cast<const isp::VirtualPortKit*>(kit.get());
    const isp::ChipSimulator* chip = virtualKit ? virtualKit->chip() : nullptr;
    const QDir dir(dumpDir);
    if (!chip) {
      err << QStringLiteral("В имитаторе нет микросхемы: сохранять нечего.") << Qt::endl;
    } else {
      const QByteArray fuses = QStringLiteral("low=0x%1\nhigh=0x%2\n")
                                   .arg(chip->fuseLow(), 2, 16, QLatin1Char('0'))
                                   .arg(chip->fuseHigh(), 2, 16, QLatin1Char('0'))
                                   .toLatin1();
      // The three files describe one chip: all of them or none.
      const suite::WriteResult written =
          QDir().mkpath(dumpDir)
              ? suite::writeFilesAtomically({{dir.filePath(QStringLiteral("flash.bin")), bytesOf(chip->flash())},
                                             {dir.filePath(QStringLiteral("eeprom.bin")), bytesOf(chip->eeprom())},
                                             {dir.filePath(QStringLiteral("fuses.txt")), fuses}})
              : suite::WriteResult{dumpDir, QStringLiteral("не удалось создать папку")};
      if (!written.ok()) {
        err << QStringLiteral("Не могу записать в %1: %2").arg(written.failedPath, written.reason) << Qt::endl;
        if (status == 0) status = 1;
      }
    }
  }
  isp::stopPortKit(*kit);
  return status;
}

}  // namespace quellor
