#pragma once
// What the window tests of every form share: one programmer's window on the
// programmer-box simulator in virtual time, with a recording prompt and its
// own settings folder; the chip writes the box carried out; a test main that runs the tests for one program of
// the table (--program ID) or for each program of the form; and the bytes
// of a file.
#include "TxFrameEnvironment.h"
#include "core/PromptService.h"
#include "Clock.h"
#include "Commands.h"
#include "Framing.h"
#include "ProgrammerConnection.h"
#include "ProgramForms.h"
#include "ProgrammerSimulator.h"
#include "TxProgramTable.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <type_traits>

namespace txtest {

// A program's start on the simulated box in virtual time: it runs from dir,
// keeps its settings there and answers through prompt; the simulator's own
// window only when withPanel.
inline tx::TxFrameEnvironment simulatedEnvironment(const tx::TxProgramInfo& program, const QTemporaryDir& dir,
                                                   suite::PromptService* prompt, bool withPanel,
                                                   std::shared_ptr<tx::VirtualClock> clock =
                                                       std::make_shared<tx::VirtualClock>()) {
  tx::TxFrameEnvironment env;
  env.program = &program;
  env.link.simulate = true;
  env.settings = {dir.filePath(QLatin1String(program.settingsFile)), {}, false};
  env.workingDir = dir.path();
  env.programDir = dir.path();
  env.clock = std::move(clock);
  env.prompt = prompt;
  env.simulatorPanel = withPanel;
  return env;
}

template <class Form>
struct SimulatedWindow {
  // programSubfolder: the program runs from that folder under dir, not from dir.
  explicit SimulatedWindow(const tx::TxProgramInfo& program, bool silentBox = false,
                           const QString& programSubfolder = {})
      : program(program) {
    tx::TxFrameEnvironment env = simulatedEnvironment(program, dir, &prompt, false, clock);
    if (!programSubfolder.isEmpty()) env.programDir = dir.filePath(programSubfolder);
    // Any program's own form, made as the program makes it; or a given form.
    if constexpr (std::is_same_v<Form, tx::TxFormFrame>)
      form = tx::makeProgramForm(std::move(env));
    else
      form = std::make_unique<Form>(std::move(env));
    form->endProgramHook = [] {};
    box().faults().silent = silentBox;
  }

  QString settingsPath() const { return dir.filePath(QLatin1String(program.settingsFile)); }
  tx::sim::ProgrammerSimulator& box() { return *form->connection().simulator(); }
  bool start() { return form->FormCreate(); }

  const tx::TxProgramInfo& program;
  QTemporaryDir dir;
  std::shared_ptr<tx::VirtualClock> clock = std::make_shared<tx::VirtualClock>();
  suite::RecordingPrompt prompt;
  std::unique_ptr<Form> form;
};

// --program ID runs the tests for that program; without it, for every
// program of the table that `ofTheForm` picks. `runTests` runs them for one
// program and gives the number of failures. `what` names the form in the
// message for an ID that is not one of them.
inline int runForEachProgram(QStringList arguments, const char* what,
                             const std::function<bool(const tx::TxProgramInfo&)>& ofTheForm,
                             const std::function<int(const tx::TxProgramInfo&, const QStringList&)>& runTests) {
  QString only;
  const qsizetype at = arguments.indexOf(QStringLiteral("--program"));
  if (at >= 0 && at + 1 < arguments.size()) {
    only = arguments[at + 1];
    arguments.remove(at, 2);
  }
  int failed = 0;
  bool ran = false;
  for (const tx::TxProgramInfo& program : tx::txPrograms()) {
    if (!ofTheForm(program)) continue;
    if (!only.isEmpty() && only != QLatin1String(program.id)) continue;
    failed += runTests(program, arguments);
    ran = true;
  }
  if (!ran) {
    std::fprintf(stderr, "no %s program %s in the table\n", what, qPrintable(only));
    return 1;
  }
  return failed;
}

// Leaves out what the offscreen platform says for every window it cannot
// size or raise; every other message goes where it went before.
inline void quietOffscreenWarnings() {
  static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.startsWith(QLatin1String("This plugin does not support"))) previous(type, context, message);
  });
}

// Chip writes the simulated box carried out: pages (0xAA 0x50 ...) in page
// mode, bytes (ProgramByte) in byte mode.
inline int chipWrites(const tx::sim::ProgrammerSimulator& box, bool pageMode) {
  int writes = 0;
  std::uint8_t previous = 0;
  for (const tx::sim::LogEntry& e : box.log()) {
    if (e.kind != tx::sim::LogEntry::Command) continue;
    if (!pageMode) {
      if (e.code == tx::cmd::ProgramByte) ++writes;
      continue;
    }
    if (e.code != tx::cmd::LoadByte) continue;
    const std::uint8_t chipByte = tx::BitReverse(static_cast<std::uint8_t>(e.data));
    if (previous == 0xAA && chipByte == 0x50) ++writes;
    previous = chipByte;
  }
  return writes;
}

inline QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace txtest
