#include "SeriesCommand.h"

#include "ChipLink.h"
#include "ChipOptions.h"
#include "CommandFiles.h"
#include "OpenedConfiguration.h"
#include "ProgrammingSeries.h"
#include "SeriesProgramming.h"
#include "StreamPrompt.h"
#include "TerminalRun.h"

#include "Devices.h"
#include "Encodings.h"
#include "PortKitStartup.h"
#include "SimulationOptions.h"
#include "core/SeriesLog.h"

#include <QFileInfo>

#include <set>

#include <unistd.h>

namespace quellor {
namespace {

int usage(QTextStream& err, const QString& message) {
  err << message << Qt::endl << QStringLiteral("Справка: quellor-cli series --help") << Qt::endl;
  return 2;
}

struct SeriesOptions : ChipOptions {
  SeriesPlan plan;
  QString logPath;
  std::set<int> missing;  // --simulate-missing: devices with no chip
};

// "NAME=FIRST[:STEP]".
QString parseVary(const QString& text, SeriesPlan& plan) {
  const qsizetype eq = text.indexOf(u'=');
  const QString wrong = QStringLiteral("Ожидается --vary ИМЯ=ПЕРВОЕ[:ШАГ]: %1").arg(text);
  if (eq <= 0) return wrong;
  plan.parameter = text.left(eq);
  const QStringList numbers = text.mid(eq + 1).split(u':');
  if (numbers.size() > 2) return wrong;
  const std::optional<int> first = decimalValue(numbers[0]);
  const std::optional<int> step = numbers.size() == 2 ? decimalValue(numbers[1]) : std::optional<int>(1);
  if (!first || !step) return wrong;
  plan.first = *first;
  plan.step = *step;
  return {};
}

QString parse(const QStringList& args, SeriesOptions& o) {
  bool varied = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    QString wrong;
    if (a == QLatin1String("--vary") && hasValue) {
      if (const QString bad = parseVary(args[++i], o.plan); !bad.isEmpty()) return bad;
      varied = true;
    } else if (a == QLatin1String("--count") && hasValue) {
      bool ok = false;
      o.plan.count = args[++i].toInt(&ok);
      if (!ok) return QStringLiteral("Неверное число приборов: %1").arg(args[i]);
    } else if (a == QLatin1String("--log") && hasValue) {
      o.logPath = args[++i];
    } else if (a.startsWith(QLatin1String("--simulate-missing="))) {
      for (const QString& n : a.mid(19).split(u',')) {
        bool ok = false;
        const int device = n.toInt(&ok);
        if (!ok || device < 1) return QStringLiteral("Неверный номер прибора в %1").arg(a);
        o.missing.insert(device);
      }
    } else if (const ChipOptionUse use = takeChipOption(args, i, o, false, wrong); use == ChipOptionUse::BadValue) {
      return wrong;
    } else if (use == ChipOptionUse::NotMine && a != QLatin1String("--yes")) {
      return QStringLiteral("Лишний параметр: %1").arg(a);
    }
  }
  if (!varied) return QStringLiteral("Нужен --vary ИМЯ=ПЕРВОЕ[:ШАГ].");
  if (o.logPath.isEmpty()) return QStringLiteral("Нужен --log ЖУРНАЛ.csv.");
  return {};
}

// The questions between devices, on the terminal.
class TerminalDialogue final : public SeriesDialogue {
 public:
  TerminalDialogue(QTextStream& in, QTextStream& out) : in_(in), out_(out) {}
  // The device of the question asked last.
  int device() const { return device_; }
  bool ready(int device, const QString& parameter, qint64 value) override {
    device_ = device;
    out_ << seriesDeviceText(device, parameter, value) << QStringLiteral(" и нажмите Enter (q — остановить): ");
    out_.flush();
    const std::optional<QString> answer = readAnswer();
    return answer && answer->compare(QLatin1String("q"), Qt::CaseInsensitive) != 0;
  }
  AfterFailure failed(int device, const QString& message) override {
    out_ << QStringLiteral("Прибор %1 не записан: %2").arg(device).arg(QString(message).replace(u'\n', u' '))
         << Qt::endl
         << QStringLiteral("Повторить — Enter, пропустить — s, остановить — q: ");
    out_.flush();
    const std::optional<QString> answer = readAnswer();
    if (!answer || answer->compare(QLatin1String("q"), Qt::CaseInsensitive) == 0) return AfterFailure::Stop;
    if (answer->compare(QLatin1String("s"), Qt::CaseInsensitive) == 0) return AfterFailure::Skip;
    return AfterFailure::Retry;
  }

 private:
  // The next line, trimmed; nothing at the end of the input.
  std::optional<QString> readAnswer() {
    QString line;
    if (!in_.readLineInto(&line)) {
      out_ << Qt::endl;
      return std::nullopt;
    }
    return line.trimmed();
  }
  QTextStream& in_;
  QTextStream& out_;
  int device_ = 0;
};

}  // namespace

int runSeriesCommand(const QString& fileName, const QStringList& options, const FactoryImageStore& images,
                     StreamPrompt& prompt, QTextStream& in, QTextStream& out, QTextStream& err) {
  SeriesOptions o;
  if (const QString wrong = parse(options, o); !wrong.isEmpty()) return usage(err, wrong);
  const isp::SimulationOptions sim = isp::parseSimulationOptions(o.simulation);
  if (!sim.error.isEmpty()) return usage(err, sim.error);
  if (!o.missing.empty() && !sim.simulate) return usage(err, QStringLiteral("--simulate-missing работает только с --simulate."));
  if (const QString shared = sharedFileMessage({{QStringLiteral("ФАЙЛ.tlc"), fileName}},
                                               {{QStringLiteral("--log"), o.logPath}});
      !shared.isEmpty())
    return usage(err, shared);
  takeCableSetting(o.cable, o.pins, o.port);

  // The configuration's programmer is whichever driver the device of the
  // moment is reached through.
  ProgrammerSlot slot;
  OpenedConfiguration config(DeviceContext{&prompt, &images, &slot});
  if (!config.open(fileName)) {
    err << config.error() << Qt::endl;
    return 1;
  }
  if (suite::Result<void> checked = checkSeriesPlan(config, o.plan); !checked) {
    err << checked.message() << Qt::endl;
    return 1;
  }
  suite::Result<suite::SeriesLog> log = suite::SeriesLog::open(o.logPath);
  if (!log) {
    err << log.message() << Qt::endl;
    return 1;
  }

  TerminalDialogue dialogue(in, out);
  SeriesPrompt seriesPrompt(prompt);
  const bool interactive = out.string() == nullptr && isatty(STDOUT_FILENO) != 0;
  const auto program = [&](TDevices& target) -> DeviceAttempt {
    const int device = dialogue.device();
    isp::SimulationOptions deviceSim = sim;
    if (o.missing.count(device)) deviceSim.target.chip = isp::SimulatedTarget::Chip::None;
    QString routeError;
    QTextStream routeErr(&routeError);
    std::int32_t port = o.port;
    const std::unique_ptr<ChipRoute> route =
        openChipLink(deviceSim, *o.cable, *o.pins, seriesPrompt,
                     QStringLiteral("Программирование невозможно: нет доступного параллельного порта."), port, routeErr);
    if (!route) return DeviceAttempt{.written = false, .signature = {}, .message = routeError.trimmed()};
    TerminalView view(err, route->kit().GetLPTNumPorts());
    isp::ProgrammingDriver driver(route->kit(), route->clock(), seriesPrompt, view);
    driver.setCable(route->usbCable());
    slot.use(&driver);
    DeviceAttempt attempt;
    {
      TerminalProgress progress(out, interactive);
      attempt = programSeriesDevice(driver, seriesPrompt, target, port, view, progress);
    }
    slot.use(nullptr);
    isp::stopPortKit(route->kit());
    if (attempt.written) out << QStringLiteral("Прибор %1 записан и проверен.").arg(device) << Qt::endl;
    return attempt;
  };
  const SeriesSummary summary = runSeries(SeriesRun{.config = config,
                                                    .plan = o.plan,
                                                    .log = *log,
                                                    .dialogue = dialogue,
                                                    .program = program,
                                                    .subject = config.device().Caption,
                                                    .target = QFileInfo(fileName).fileName()});
  out << seriesSummaryText(summary) << Qt::endl;
  const bool allWritten = summary.stopReason.isEmpty() && summary.failedAttempts == 0 && summary.skipped == 0 &&
                          (!o.plan.count || summary.written == *o.plan.count);
  return allWritten ? 0 : 1;
}

}  // namespace quellor
