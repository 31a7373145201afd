#include "ProgramCommand.h"

#include "ChipLink.h"
#include "ChipOptions.h"
#include "CommandFiles.h"
#include "OpenedConfiguration.h"
#include "ParameterEdits.h"
#include "StreamPrompt.h"
#include "TerminalRun.h"
#include "TraceFile.h"

#include "CableChoice.h"
#include "PortKitStartup.h"
#include "ProgrammingDriver.h"
#include "ProgrammingResults.h"
#include "SimulationOptions.h"
#include "VirtualPortKit.h"
#include "core/AtomicFile.h"

#include <QDir>

#include <unistd.h>

namespace quellor {

namespace {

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
  ChipOptions chip;
  QString dumpDir, traceFile;
  std::vector<Assignment> edits;
  for (qsizetype i = 0; i < options.size(); ++i) {
    const QString& a = options[i];
    const bool hasValue = i + 1 < options.size();
    QString wrong;
    if (a == QLatin1String("--set")) {
      // NAME=VALUE arguments up to the next option.
      const std::size_t before = edits.size();
      for (; i + 1 < options.size() && !options[i + 1].startsWith(u'-'); ++i) {
        std::optional<Assignment> edit = parseAssignment(options[i + 1]);
        if (!edit) return usage(err, QStringLiteral("Ожидается ИМЯ=ЗНАЧЕНИЕ: %1").arg(options[i + 1]));
        edits.push_back(std::move(*edit));
      }
      if (edits.size() == before) return usage(err, QStringLiteral("После --set нужно хотя бы одно ИМЯ=ЗНАЧЕНИЕ."));
    } else if (a == QLatin1String("--chip-dump") && hasValue) {
      dumpDir = options[++i];
    } else if (a == QLatin1String("--trace") && hasValue) {
      traceFile = options[++i];
    } else if (const ChipOptionUse use = takeChipOption(options, i, chip, false, wrong); use == ChipOptionUse::BadValue) {
      return usage(err, wrong);
    } else if (use == ChipOptionUse::NotMine && a != QLatin1String("--yes")) {
      return usage(err, QStringLiteral("Лишний параметр: %1").arg(a));
    }
  }
  std::int32_t port = chip.port;
  std::optional<isp::CableChoice>& cable = chip.cable;
  std::optional<isp::FtdiPinMap>& pins = chip.pins;
  const QStringList& simulation = chip.simulation;
  const isp::SimulationOptions sim = isp::parseSimulationOptions(simulation);
  if (!sim.error.isEmpty()) return usage(err, sim.error);
  if (!sim.simulate && (!dumpDir.isEmpty() || !traceFile.isEmpty()))
    return usage(err, QStringLiteral("--chip-dump и --trace работают только с --simulate."));
  std::vector<CommandFile> outputs{{QStringLiteral("--trace"), traceFile}};
  if (!dumpDir.isEmpty())
    for (const char* dumped : {"flash.bin", "eeprom.bin", "fuses.txt"})
      outputs.push_back({QStringLiteral("--chip-dump"), QDir(dumpDir).filePath(QLatin1String(dumped))});
  if (const QString shared = sharedFileMessage({{QStringLiteral("ФАЙЛ.tlc"), fileName}}, outputs); !shared.isEmpty())
    return usage(err, shared);

  takeCableSetting(cable, pins, port);

  const std::unique_ptr<ChipRoute> link =
      openChipLink(sim, *cable, *pins, prompt,
                   QStringLiteral("Программирование невозможно: нет доступного параллельного порта."), port, err);
  if (!link) return 1;
  isp::PortKit& kit = link->kit();

  TerminalView view(err, kit.GetLPTNumPorts());
  isp::ProgrammingDriver driver(kit, link->clock(), prompt, view);
  driver.setCable(link->usbCable());
  std::unique_ptr<TraceFile> trace;
  if (!traceFile.isEmpty()) {
    trace = std::make_unique<TraceFile>(traceFile);
    if (const QString refused = trace->open(err); !refused.isEmpty()) {
      err << refused << Qt::endl;
      isp::stopPortKit(kit);
      return 1;
    }
    driver.setTrace(trace.get());
  }
  // The configuration is loaded as the window loads it; its device object
  // programs through this driver.
  OpenedConfiguration config(DeviceContext{&prompt, &images, &driver});
  if (!config.open(fileName)) {
    err << config.error() << Qt::endl;
    isp::stopPortKit(kit);
    return 1;
  }
  // Edits given here reach the device as they are, those the file does not
  // keep included; the file itself is not changed.
  if (!applyAssignments(config, edits, err)) {
    isp::stopPortKit(kit);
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

  if (const QString unwritten = trace ? trace->close() : QString(); !unwritten.isEmpty()) {
    err << unwritten << Qt::endl;
    if (status == 0) status = 1;
  }
  if (!dumpDir.isEmpty()) {
    const auto* virtualKit = dynamic_cast<const isp::VirtualPortKit*>(&kit);
    const isp::ChipSimulator* chip =
        link->usbCable() ? link->usbCable()->simulatedChip() : virtualKit ? virtualKit->chip() : nullptr;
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
  isp::stopPortKit(kit);
  return status;
}

}  // namespace quellor
